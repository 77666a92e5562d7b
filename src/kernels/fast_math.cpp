#include "kernels/fast_math.h"

#include "kernels/block_kernels.h"
#include "kernels/fast_math_avx2.h"

namespace gepfit {

void apply_block_fast(
    operation op, const double* a, const double* b, double* out, int n) {
  if (!apply_block_avx2(op, a, b, out, n)) apply_block(op, a, b, out, n);
}

const char* fast_math_name() {
#ifdef GEPFIT_FAST_MATH_AVX2
  return "SLEEF AVX2 u10";
#else
  return "none";
#endif
}

}  // namespace gepfit
