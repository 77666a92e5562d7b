#ifndef GEPFIT_SIMPLIFY_COMPACT_TEXT_H_
#define GEPFIT_SIMPLIFY_COMPACT_TEXT_H_

#include <functional>
#include <string>

#include "simplify/compact_form.h"

namespace gepfit {

// A compact form as a formula in the language of the model's own text
// (sqrt, log and ^ take the absolute value of their operand, / is the
// evaluator's division), with the usual precedence: ^ binds tightest and
// to the right, then a leading minus, then * and / from the left, then +
// and -. Terms are written in their order, the constant last; every
// number in full, as exact_text writes it; variable k is named name(k).
std::string compact_text(const linear_form& form,
                         const std::function<std::string(int)>& name);

}  // namespace gepfit

#endif  // GEPFIT_SIMPLIFY_COMPACT_TEXT_H_
