#ifndef GEPFIT_KERNELS_GRAM_FIT_H_
#define GEPFIT_KERNELS_GRAM_FIT_H_

#include "kernels/linear_combination.h"

namespace gepfit {

// The fit of linear_combination (same arguments, same rules, same result
// up to rounding) for ranking models, at a fraction of its passes over the
// rows: one pass forms the Gram matrix of the centred columns and their
// products with the target, block by block of rows that stay in the
// first-level cache; a Cholesky factorisation solves it, and one more pass
// refines the solution once by the residuals' products with the columns,
// which gives back the digits the normal equations lose. When a Cholesky
// pivot shows that a column keeps less than 1e-8 of its squared size apart
// from the columns before it (a condition number past about 1e4, where the
// normal equations would lose too much), it hands the problem to
// linear_combination's Householder QR and returns its result bit for bit.
// Deterministic: the result depends only on the values.
double linear_combination_gram(const double* const* x,
                               int g,
                               const combination_target& target,
                               combination_scratch& scratch,
                               double* coefficients);

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_GRAM_FIT_H_
