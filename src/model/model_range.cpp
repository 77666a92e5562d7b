/*
 * Bounds a model's output over a box of input ranges. Each tree is evaluated on value ranges
 * instead of numbers, and its range is then scaled by its coefficient and summed with the
 * intercept using the same range arithmetic.
 */
#include "model/model_range.h"

#include "expr/constant_symbol.h"
#include "expr/limits.h"
#include "expr/symbol_table.h"

namespace gepfit {

value_range tree_range(const etnode* node, const std::vector<value_range>& box) {
  if (node == nullptr) return value_range::exactly(0.0);  // as evaluated
  if (node->kind == k_terminal) {
    if (node->symbol == k_constant_symbol) {
      return value_range::exactly(node->value);
    }
    const auto k = static_cast<std::size_t>(terminal_index(node->symbol));
    // An input index past the box is bounded only as some finite value.
    return k < box.size() ? box[k] : value_range::any_finite();
  }
  const value_range a = tree_range(node->left.get(), box);
  const value_range b = tree_range(node->right.get(), box);
  return range_of(operation_of(node->symbol), a, b);
}

value_range model_range(const linear_model& model,
                        const std::vector<et_ptr>& trees,
                        const std::vector<value_range>& box) {
  // Terms are accumulated left to right, in the same order eval_linear_model sums them.
  value_range sum = value_range::exactly(model.coefficients[0]);
  for (std::size_t i = 0; i < trees.size(); ++i) {
    const value_range term =
        range_of(operation::multiply,
                 value_range::exactly(model.coefficients[i + 1]),
                 tree_range(trees[i].get(), box));
    sum = range_of(operation::add, sum, term);
  }
  return sum;
}

}  // namespace gepfit
