#ifndef GEPFIT_MODEL_MODEL_RANGE_H_
#define GEPFIT_MODEL_MODEL_RANGE_H_

#include <vector>

#include "expr/etnode.h"
#include "expr/value_range.h"
#include "model/linear_model.h"

namespace gepfit {

// Bounds on a tree's value for inputs in `box` (element k bounds input
// terminal_index k), by the evaluator's operations on ranges: a pole, an
// overflow or an undefined operation anywhere in the box shows as an
// infinite bound or a possible NaN. Wider than the true range where an
// input appears twice.
value_range tree_range(const etnode* node, const std::vector<value_range>& box);

// The same for a model of decoded `trees`, its coefficients and intercept
// included.
value_range model_range(const linear_model& model,
                        const std::vector<et_ptr>& trees,
                        const std::vector<value_range>& box);

}  // namespace gepfit

#endif  // GEPFIT_MODEL_MODEL_RANGE_H_
