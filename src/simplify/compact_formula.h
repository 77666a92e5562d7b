#ifndef GEPFIT_SIMPLIFY_COMPACT_FORMULA_H_
#define GEPFIT_SIMPLIFY_COMPACT_FORMULA_H_

#include <functional>
#include <optional>
#include <string>

#include "simplify/compact_form.h"
#include "model/linear_model.h"

namespace gepfit {

// Models of more symbols than this are written exactly as scored: the
// compact form's keys cost time that grows with the square of a gene's
// depth (0.13 s for a chain of 1000 functions, 1.5 s for 4000), and no
// reader takes in such a formula anyway.
constexpr int k_max_compact_symbols = 1000;

// The model as one compact form: every gene's compact tree times its
// coefficient, added to the intercept. A gene whose coefficient is 0 is
// left out, as the fit left it out, even where its value would be
// infinite or NaN and make the scored sum NaN. Empty when a gene does not
// decode over `classes`.
std::optional<linear_form> compact_model(const linear_model& model,
                                         const symbol_classes& classes);

// The model over `nvars` inputs as a person reads it: the compact form's
// text (see compact_text), the same function as the model up to rounding.
// A model that does not decode or is larger than k_max_compact_symbols is
// written as model_formula writes it. The model itself is untouched: what
// it predicts and every export stay the scored model's.
std::string compact_formula(const linear_model& model,
                            int nvars,
                            const char* functions1,
                            const char* functions2,
                            const std::function<std::string(int)>& name);

}  // namespace gepfit

#endif  // GEPFIT_SIMPLIFY_COMPACT_FORMULA_H_
