#include "islands/internal/constant_fold.h"

#include <map>

#include "expr/constant_symbol.h"
#include "expr/symbol_table.h"

namespace gepfit {
namespace {

bool is_number(const etnode* node) {
  return node != nullptr && node->kind == k_terminal &&
         node->symbol == k_constant_symbol;
}

class fold_finder {
 public:
  explicit fold_finder(const etnode* root) {
    // Constants are numbered level by level, as the gene reads them.
    std::vector<const etnode*> level{root};
    int next = 0;
    for (std::size_t i = 0; i < level.size(); ++i) {
      const etnode* node = level[i];
      if (is_number(node)) index_[node] = next++;
      if (node->left) level.push_back(node->left.get());
      if (node->right) level.push_back(node->right.get());
    }
  }

  // `node`'s value enters the gene's as A node + B (`linear`), or as A
  // node (`product`, the gene a product of it and numbers).
  void walk(const etnode* node, bool linear, bool product) {
    if (node == nullptr || node->kind == k_terminal || !linear) return;
    const etnode* a = node->left.get();
    const etnode* b = node->right.get();
    switch (operation_of(node->symbol)) {
      case operation::add:
      case operation::subtract:
        offset(a);
        offset(b);
        walk(a, true, false);
        walk(b, true, false);
        return;
      case operation::multiply:
        if (is_number(a) != is_number(b)) {
          factor(is_number(a) ? a : b, product);
          walk(is_number(a) ? b : a, true, product);
        } else {
          factors(a, product);
          factors(b, product);
        }
        return;
      case operation::divide:
        // h / k scales h; k / h is k times 1/h where h is not 0.
        if (is_number(b) && !is_number(a)) {
          factor(b, product);
          walk(a, true, product);
        } else {
          factors(a, product);
          factors(b, product);
        }
        return;
      default:
        return;
    }
  }

  std::vector<foldable_constant> found;

 private:
  void offset(const etnode* node) {
    if (is_number(node)) found.push_back({index_.at(node), 0.0});
  }
  void factor(const etnode* node, bool product) {
    if (product) found.push_back({index_.at(node), 1.0});
  }

  // The numbers of a factor or divisor of the product the gene is, down
  // its own products and quotients: (k h) / g and h / (g / k) are k times
  // a function without it, wherever no divisor is 0.
  void factors(const etnode* node, bool product) {
    if (!product || node == nullptr) return;
    if (is_number(node)) {
      factor(node, product);
      return;
    }
    const operation op = operation_of(node->symbol);
    if (node->kind != k_two_operand ||
        (op != operation::multiply && op != operation::divide)) {
      return;
    }
    factors(node->left.get(), product);
    factors(node->right.get(), product);
  }

  std::map<const etnode*, int> index_;
};

}  // namespace

std::vector<foldable_constant> foldable_constants(
    const constant_gene& gene, const symbol_classes& classes) {
  const et_ptr root = build_constant_et(gene, classes);
  if (root == nullptr) return {};
  fold_finder finder(root.get());
  finder.walk(root.get(), true, true);
  return std::move(finder.found);
}

}  // namespace gepfit
