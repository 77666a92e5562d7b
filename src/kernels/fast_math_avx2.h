#ifndef GEPFIT_KERNELS_FAST_MATH_AVX2_H_
#define GEPFIT_KERNELS_FAST_MATH_AVX2_H_

#include "expr/operations.h"

namespace gepfit {

// SLEEF's AVX2 u10 functions, four rows at a time; the last few rows of a
// block go through the same functions in a padded register. Returns false
// for an operation it does not vectorise.
bool apply_block_avx2(
    operation op, const double* a, const double* b, double* out, int n);

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_FAST_MATH_AVX2_H_
