#include "expr/karva.h"

#include <utility>
#include <vector>

namespace gepfit {
namespace {

// The node kind of a symbol that takes `arity` arguments.
int kind_of(int arity) {
  switch (arity) {
    case 0:
      return k_terminal;
    case 1:
      return k_one_operand;
    default:
      return k_two_operand;
  }
}

et_ptr new_node(char symbol, int arity) {
  auto node = std::make_unique<etnode>();
  node->symbol = symbol;
  node->kind = kind_of(arity);
  return node;
}

// Gives `child` to `parent`; true when the parent has all its operands.
bool attach(etnode* parent, et_ptr child) {
  if (parent->kind == k_two_operand && parent->left == nullptr) {
    parent->left = std::move(child);
    return false;
  }
  if (parent->kind == k_two_operand) {
    parent->right = std::move(child);
  } else {
    parent->left = std::move(child);
  }
  return true;
}

}  // namespace

et_ptr build_et(const char* gene,
                int length,
                const symbol_classes& classes,
                int* count,
                karva_shortfall* shortfall) {
  const reading_frame frame = read_frame(gene, length, classes);
  if (count != nullptr) {
    *count = frame.length > 0 ? frame.length : frame.shortfall.pos;
  }
  if (shortfall != nullptr) *shortfall = frame.shortfall;
  if (frame.length == 0) return nullptr;

  // The frame is known to close, so each symbol goes to the first parent
  // with a free slot: the parents of the level being filled in order, then
  // the function nodes of the next level in the order they were read.
  // The nodes belong to the tree.
  et_ptr root = new_node(gene[0], classes.root_arity(gene[0]));
  std::vector<etnode*> level{root.get()};
  std::vector<etnode*> next;
  std::size_t cursor = 0;
  for (int pos = 1; pos < frame.length; ++pos) {
    if (cursor == level.size()) {
      level.swap(next);
      next.clear();
      cursor = 0;
    }
    const int arity = classes.body_arity(gene[pos]);
    et_ptr node = new_node(gene[pos], arity);
    if (arity > 0) next.push_back(node.get());
    if (attach(level[cursor], std::move(node))) ++cursor;
  }
  return root;
}

et_ptr build_et(const char* gene,
                int length,
                const char* terminals,
                const char* functions1,
                const char* functions2,
                int* count,
                karva_shortfall* shortfall) {
  const symbol_classes classes(terminals, functions1, functions2);
  return build_et(gene, length, classes, count, shortfall);
}

}  // namespace gepfit
