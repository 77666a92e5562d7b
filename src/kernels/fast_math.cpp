/*
 * Sends each block to the build's vector kernels and reports which ones the build chose.
 */
#include "kernels/fast_math.h"

#include "kernels/block_kernels.h"
#include "kernels/fast_math_simd.h"

namespace gepfit {

void apply_block_fast(
    operation op, const double* a, const double* b, double* out, int n) {
  // Operations the vector kernels decline, and every operation in a build without them, take the
  // exact kernel.
  if (!apply_block_simd(op, a, b, out, n)) apply_block(op, a, b, out, n);
}

const char* fast_math_name() {
#if defined(GEPFIT_FAST_MATH_AVX512)
  return "SLEEF u10, AVX-512";
#elif defined(GEPFIT_FAST_MATH_AVX2)
  return "SLEEF u10, AVX2";
#else
  return "none";
#endif
}

}  // namespace gepfit
