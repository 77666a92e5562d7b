#include "islands/internal/power_gene.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "expr/constant_symbol.h"
#include "expr/etnode.h"
#include "expr/limits.h"
#include "expr/symbol_table.h"
#include "model/linear_model.h"

namespace gepfit {
namespace {

struct node {
  char symbol = 0;
  int left = -1;  // operands, -1 for none
  int right = -1;
  double value = 0.0;  // of a constant
};

// Builds expression trees with the symbols a layout offers.
class tree_builder {
 public:
  explicit tree_builder(const multigene_layout& l)
      : functions1_(l.functions1), functions2_(l.functions2) {}

  // Whether the layout has `symbol` as a function of `arity` operands.
  bool has(char symbol, int arity = 2) const {
    const std::string& set = arity == 1 ? functions1_ : functions2_;
    return set.find(symbol) != std::string::npos;
  }
  int add(char symbol, int left = -1, int right = -1, double value = 0.0) {
    nodes_.push_back({symbol, left, right, value});
    return static_cast<int>(nodes_.size()) - 1;
  }
  int height(int n) const {
    if (n < 0) return 0;
    return 1 + std::max(height(nodes_[n].left), height(nodes_[n].right));
  }
  // The product of `factors` (-1 when empty or no '*' for several), the
  // tallest first so that their functions come early in Karva order;
  // either a chain or a balanced tree.
  int product(std::vector<int> factors, bool balanced) {
    if (factors.empty()) return -1;
    if (factors.size() > 1 && !has('*')) return -1;
    std::stable_sort(factors.begin(), factors.end(),
                     [&](int a, int b) { return height(a) > height(b); });
    while (factors.size() > 1) {
      std::vector<int> next;
      if (balanced) {
        for (std::size_t k = 0; k + 1 < factors.size(); k += 2) {
          next.push_back(add('*', factors[k], factors[k + 1]));
        }
        if (factors.size() % 2 == 1) next.insert(next.begin(), factors.back());
      } else {
        next.push_back(add('*', factors[0], factors[1]));
        next.insert(next.end(), factors.begin() + 2, factors.end());
      }
      factors = std::move(next);
    }
    return factors[0];
  }
  // |base|^e in the fewest symbols the layout has; -1 when it has none.
  int power(int base, simple_exponent e) {
    if (base < 0) return -1;
    if (e == simple_exponent{1, 1}) return base;
    if (e == simple_exponent{1, 2} && has('Q', 1)) return add('Q', base);
    if (e == simple_exponent{1, 3} && has('D', 1)) return add('D', base);
    if (!has('^')) return -1;
    return add('^', base, add(k_constant_symbol, -1, -1, e.value()));
  }
  // The tree below `n`, as the model library writes genes of.
  et_ptr tree(int n) const {
    if (n < 0) return nullptr;
    const node& d = nodes_[n];
    et_ptr t = std::make_unique<etnode>();
    t->symbol = d.symbol;
    t->value = d.value;
    t->left = tree(d.left);
    t->right = tree(d.right);
    t->kind = t->right ? k_two_operand : t->left ? k_one_operand : k_terminal;
    return t;
  }

 private:
  std::string functions1_;
  std::string functions2_;
  std::vector<node> nodes_;
};

// The inputs that share each exponent, by exponent.
using exponent_groups = std::map<std::pair<int, int>, std::vector<int>>;

exponent_groups group_inputs(const std::vector<simple_exponent>& exponents) {
  exponent_groups groups;
  for (std::size_t k = 0; k < exponents.size(); ++k) {
    if (exponents[k].num == 0) continue;
    groups[{exponents[k].num, exponents[k].den}].push_back(static_cast<int>(k));
  }
  return groups;
}

// The monomial as one tree: with the negative powers divided out
// (`divide`) or raised to their negative exponents; -1 when it cannot.
int build_monomial(tree_builder& b,
                   const exponent_groups& groups,
                   bool divide,
                   bool balanced) {
  std::vector<int> up;
  std::vector<int> down;
  for (const auto& [key, inputs] : groups) {
    std::vector<int> leaves;
    for (const int k : inputs) leaves.push_back(b.add(terminal_letter(k)));
    const int base = b.product(leaves, balanced);
    simple_exponent e{key.first, key.second};
    const bool negative = e.num < 0;
    if (divide && negative) e.num = -e.num;
    const int factor = b.power(base, e);
    if (factor < 0) return -1;
    (divide && negative ? down : up).push_back(factor);
  }
  if (up.empty()) return -1;  // 1 / x has its own form in the other way
  const int top = b.product(up, balanced);
  if (down.empty() || top < 0) return top;
  const int bottom = b.product(down, balanced);
  if (bottom < 0 || !b.has('/')) return -1;
  return b.add('/', top, bottom);
}

// Whether a gene fits a head of `head` symbols: every function within the
// head (functions come before the terminals of their level, not all
// before all terminals: check each position), the rest within the tail.
bool fits_head(const constant_gene& gene, int head) {
  for (std::size_t p = static_cast<std::size_t>(head); p < gene.symbols.size();
       ++p) {
    if (find_function_symbol(gene.symbols[p]) != nullptr) return false;
  }
  return static_cast<int>(gene.symbols.size()) <= 2 * head + 1;
}

}  // namespace

bool write_power_gene(const std::vector<simple_exponent>& exponents,
                      genome_pool& pool,
                      int i,
                      int g) {
  const multigene_layout& layout = *pool.layout;
  const exponent_groups groups = group_inputs(exponents);
  if (groups.empty()) return false;
  std::optional<constant_gene> best;
  for (const bool divide : {true, false}) {
    for (const bool balanced : {false, true}) {
      tree_builder b(layout);
      const int root = build_monomial(b, groups, divide, balanced);
      if (root < 0) continue;
      const et_ptr tree = b.tree(root);
      constant_gene text = karva_gene(tree.get());
      if (!fits_head(text, layout.head)) continue;
      if (!best || text.symbols.size() < best->symbols.size()) {
        best = std::move(text);
      }
    }
  }
  if (!best) return false;
  // Equal exponents read one number of the gene.
  std::vector<double> numbers;
  std::vector<char> domain;
  for (const double c : best->constants) {
    auto at = std::find(numbers.begin(), numbers.end(), c);
    if (at == numbers.end()) at = numbers.insert(numbers.end(), c);
    domain.push_back(static_cast<char>(at - numbers.begin()));
  }
  if (static_cast<int>(numbers.size()) > layout.constants) return false;
  char* gene = pool.gene(i, g);
  const char filler = terminal_letter(0);
  std::fill_n(gene, layout.gene_symbols(), filler);
  std::copy(best->symbols.begin(), best->symbols.end(), gene);
  char* gene_domain = gene + layout.gene_symbols();
  std::fill_n(gene_domain, layout.tail(), 0);
  std::copy(domain.begin(), domain.end(), gene_domain);
  double* gene_numbers = pool.gene_numbers(i, g);
  std::fill_n(gene_numbers, layout.constants, 1.0);
  std::copy(numbers.begin(), numbers.end(), gene_numbers);
  return true;
}

}  // namespace gepfit
