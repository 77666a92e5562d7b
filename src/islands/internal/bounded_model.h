#ifndef GEPFIT_ISLANDS_INTERNAL_BOUNDED_MODEL_H_
#define GEPFIT_ISLANDS_INTERNAL_BOUNDED_MODEL_H_

#include <vector>

#include "expr/value_range.h"
#include "kernels/columns.h"
#include "model/linear_model.h"

namespace gepfit {

// How far beyond the target's range, in spans of it, a model may reach
// over the widened box before it counts as blowing up.
constexpr double k_target_reach = 10.0;

// How far the box a final model must hold over reaches beyond the rows'
// range of each input, in widths of that range on each side.
constexpr double k_box_margin = 0.5;

// The box a final model must hold over: each input's range on the rows
// widened by k_box_margin of its width on each side, but never across 0
// (to half its bound at most): a positive input stays positive, so a law
// of 1/r is no blow-up, while a division by an input that takes both
// signs is.
std::vector<value_range> widened_box(const data_columns& data);

// The target's range on the rows.
value_range target_range(const data_columns& data);

// Whether the model, of `classes`, stays bounded over `box`: interval
// arithmetic finds no pole, overflow or undefined value, and its bounds
// lie within k_target_reach spans of `target` beyond it. Interval bounds
// are wide where an input appears twice, so a model can fail that is
// bounded; the final choice only prefers those that pass.
bool bounded_over(const linear_model& model,
                  const symbol_classes& classes,
                  const std::vector<value_range>& box,
                  const value_range& target);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_BOUNDED_MODEL_H_
