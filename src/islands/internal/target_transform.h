#ifndef GEPFIT_ISLANDS_INTERNAL_TARGET_TRANSFORM_H_
#define GEPFIT_ISLANDS_INTERNAL_TARGET_TRANSFORM_H_

#include <array>
#include <optional>
#include <vector>

#include "islands/search.h"
#include "kernels/columns.h"
#include "model/linear_model.h"
#include "model/target_function.h"

namespace gepfit {

// The functions of the target's sign, in the order a search tries them
// (after per_power).
inline constexpr target_transform k_sign_transforms[] = {
    target_transform::inverse, target_transform::square,
    target_transform::inverse_square, target_transform::logarithm};

// The first `count` transforms that suit the data and the search. The
// product of powers: the whole exponents (-3 to 3) of the data's
// product-of-powers fit where it gives some, m(x) nonzero on every row.
// The others: the target keeps one sign on every row (each F gives one
// sign, which b restores). And the function sets hold the symbols that
// write F(z) and the sum: + and * among the two-operand functions, Q
// (square root) or E (exponential) among the one-operand ones, / among
// the two-operand ones for the inverses and negative powers.
std::vector<target_function> usable_transforms(const data_columns& data,
                                               const search_options& s,
                                               int count);

// m(x) on row `row` of the data: the product of the inputs of positive
// powers over that of the others.
// The dimension the genes of a law of `f` have when the target's has
// s.target_dimension (the inputs' s.unit_dimensions): none to require
// without them, or for ln|y| of a target with a unit.
std::optional<std::array<int, 7>> function_dimension(const target_function& f,
                                                     const search_options& s);

double monomial_value(const std::vector<int>& powers,
                      const data_columns& data,
                      int row);

// T(y) of every row of the data.
std::vector<double> transformed_target(const target_function& t,
                                       const data_columns& data);

// `inner`, a model of T(y), as a model of y: one gene writing F(c0 + c1 g1
// + ... ) with the inner numbers as its constants, and coefficients 0 and
// 1 until fitted. False when a gene of `inner` does not decode.
bool outer_model(const target_function& t,
                 const linear_model& inner,
                 const search_options& s,
                 int nvars,
                 linear_model& outer);

// The inner model whose F carries b: b F(z) = ±F(z') with z' its numbers
// scaled (b for the product of powers, 1/b for the inverse, b² for the
// square root, 1/b² for the inverse square root) or, for the exponential, ln|b|
// added to c0, so that they read in the law's own units.
linear_model scaled_inner(target_transform t,
                          const linear_model& inner,
                          double b);

// Fits a and b of a model made by outer_model to `data` by least squares,
// and sets its error, R-square and size (its gene's symbols) as a model
// is scored: on every row, exactly. False when the fit leaves the gene out
// or is not finite.
bool score_outer(scored_model& m,
                 const data_columns& data,
                 const search_options& s);

// `inner`, a model of T(y) the search found, as a model of y scored on
// every row of `data` (outer_model, score_outer), with b folded into the
// inner numbers (scaled_inner) so that they read as the law's, and fitted
// again. False when it cannot be written or scored.
bool lift_to_y(const target_function& t,
               const scored_model& inner,
               const search_options& s,
               const data_columns& data,
               scored_model& lifted);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_TARGET_TRANSFORM_H_
