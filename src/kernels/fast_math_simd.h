#ifndef GEPFIT_KERNELS_FAST_MATH_SIMD_H_
#define GEPFIT_KERNELS_FAST_MATH_SIMD_H_

#include "expr/operations.h"

namespace gepfit {

// SLEEF's u10 functions of the instruction set the build chose (AVX-512:
// eight rows at a time, AVX2: four); the last few rows of a block go through
// the same functions in a padded register. Returns false for an operation
// it does not vectorise, and for every operation when the build chose none.
bool apply_block_simd(
    operation op, const double* a, const double* b, double* out, int n);

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_FAST_MATH_SIMD_H_
