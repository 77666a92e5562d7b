#include "kernels/fast_math_avx2.h"

// Built with -mavx2 -mfma only when the build chose AVX2 (see
// src/CMakeLists.txt); otherwise this file holds nothing.
#ifdef GEPFIT_FAST_MATH_AVX2

#include <immintrin.h>
#include <sleef.h>

namespace gepfit {
namespace {

// Applies a four-lane function to n rows; the tail is padded with ones,
// which every function here takes without trouble, and only its own rows
// are stored.
template <typename F>
void map4(F f, const double* a, double* out, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4)
    _mm256_storeu_pd(out + i, f(_mm256_loadu_pd(a + i)));
  if (i == n) return;
  alignas(32) double pa[4] = {1.0, 1.0, 1.0, 1.0};
  alignas(32) double po[4];
  for (int k = 0; i + k < n; ++k) pa[k] = a[i + k];
  _mm256_store_pd(po, f(_mm256_load_pd(pa)));
  for (int k = 0; i + k < n; ++k) out[i + k] = po[k];
}

template <typename F>
void map4(F f, const double* a, const double* b, double* out, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    _mm256_storeu_pd(out + i,
                     f(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i)));
  }
  if (i == n) return;
  alignas(32) double pa[4] = {1.0, 1.0, 1.0, 1.0};
  alignas(32) double pb[4] = {1.0, 1.0, 1.0, 1.0};
  alignas(32) double po[4];
  for (int k = 0; i + k < n; ++k) {
    pa[k] = a[i + k];
    pb[k] = b[i + k];
  }
  _mm256_store_pd(po, f(_mm256_load_pd(pa), _mm256_load_pd(pb)));
  for (int k = 0; i + k < n; ++k) out[i + k] = po[k];
}

__m256d absolute(__m256d x) {
  return _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
}

// sign(x) * |x|^(1/3) with the exact path's exponent, the double nearest
// one third; sign(0) and sign(NaN) are 0, as there.
__m256d cube_root(__m256d x) {
  const __m256d zero = _mm256_setzero_pd();
  const __m256d positive =
      _mm256_and_pd(_mm256_cmp_pd(x, zero, _CMP_GT_OQ), _mm256_set1_pd(1.0));
  const __m256d negative =
      _mm256_and_pd(_mm256_cmp_pd(x, zero, _CMP_LT_OQ), _mm256_set1_pd(-1.0));
  const __m256d sign = _mm256_or_pd(positive, negative);
  const __m256d root =
      Sleef_powd4_u10avx2(absolute(x), _mm256_set1_pd(0.3333333333333333));
  return _mm256_mul_pd(sign, root);
}

}  // namespace

bool apply_block_avx2(
    operation op, const double* a, const double* b, double* out, int n) {
  switch (op) {
    case operation::power:
      map4([](__m256d x,
              __m256d y) { return Sleef_powd4_u10avx2(absolute(x), y); },
           a, b, out, n);
      return true;
    case operation::cosine:
      map4([](__m256d x) { return Sleef_cosd4_u10avx2(x); }, a, out, n);
      return true;
    case operation::sine:
      map4([](__m256d x) { return Sleef_sind4_u10avx2(x); }, a, out, n);
      return true;
    case operation::exponential:
      map4([](__m256d x) { return Sleef_expd4_u10avx2(x); }, a, out, n);
      return true;
    case operation::logarithm:
      map4([](__m256d x) { return Sleef_logd4_u10avx2(absolute(x)); }, a, out,
           n);
      return true;
    case operation::cube_root:
      map4(cube_root, a, out, n);
      return true;
    default:
      return false;
  }
}

}  // namespace gepfit

#else

namespace gepfit {

bool apply_block_avx2(operation, const double*, const double*, double*, int) {
  return false;
}

}  // namespace gepfit

#endif
