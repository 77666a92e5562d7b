#include "kernels/fast_math_simd.h"

// Built with the instruction set's flags only when the build chose it (see
// src/CMakeLists.txt); otherwise this file holds nothing.
#if defined(GEPFIT_FAST_MATH_AVX512) || defined(GEPFIT_FAST_MATH_AVX2)

#include <immintrin.h>
#include <sleef.h>

namespace gepfit {
namespace {

#ifdef GEPFIT_FAST_MATH_AVX512
constexpr int k_lanes = 8;
using vec = __m512d;
vec load(const double* p) { return _mm512_loadu_pd(p); }
void store(double* p, vec x) { _mm512_storeu_pd(p, x); }
vec broadcast(double x) { return _mm512_set1_pd(x); }
vec absolute(vec x) { return _mm512_abs_pd(x); }
vec multiply(vec x, vec y) { return _mm512_mul_pd(x, y); }
// 1 where x > 0, -1 where x < 0, else 0 (NaN included).
vec sign(vec x) {
  const vec zero = _mm512_setzero_pd();
  const __mmask8 positive = _mm512_cmp_pd_mask(x, zero, _CMP_GT_OQ);
  const __mmask8 negative = _mm512_cmp_pd_mask(x, zero, _CMP_LT_OQ);
  return _mm512_mask_blend_pd(
      negative, _mm512_mask_blend_pd(positive, zero, broadcast(1.0)),
      broadcast(-1.0));
}
vec pow_(vec x, vec y) { return Sleef_powd8_u10avx512f(x, y); }
vec cos_(vec x) { return Sleef_cosd8_u10avx512f(x); }
vec sin_(vec x) { return Sleef_sind8_u10avx512f(x); }
vec exp_(vec x) { return Sleef_expd8_u10avx512f(x); }
vec log_(vec x) { return Sleef_logd8_u10avx512f(x); }
#else
constexpr int k_lanes = 4;
using vec = __m256d;
vec load(const double* p) { return _mm256_loadu_pd(p); }
void store(double* p, vec x) { _mm256_storeu_pd(p, x); }
vec broadcast(double x) { return _mm256_set1_pd(x); }
vec absolute(vec x) { return _mm256_andnot_pd(broadcast(-0.0), x); }
vec multiply(vec x, vec y) { return _mm256_mul_pd(x, y); }
// 1 where x > 0, -1 where x < 0, else 0 (NaN included).
vec sign(vec x) {
  const vec zero = _mm256_setzero_pd();
  const vec positive =
      _mm256_and_pd(_mm256_cmp_pd(x, zero, _CMP_GT_OQ), broadcast(1.0));
  const vec negative =
      _mm256_and_pd(_mm256_cmp_pd(x, zero, _CMP_LT_OQ), broadcast(-1.0));
  return _mm256_or_pd(positive, negative);
}
vec pow_(vec x, vec y) { return Sleef_powd4_u10avx2(x, y); }
vec cos_(vec x) { return Sleef_cosd4_u10avx2(x); }
vec sin_(vec x) { return Sleef_sind4_u10avx2(x); }
vec exp_(vec x) { return Sleef_expd4_u10avx2(x); }
vec log_(vec x) { return Sleef_logd4_u10avx2(x); }
#endif

// Applies a vector function to n rows; the tail is padded with ones, which
// every function here takes without trouble, and only its own rows are
// stored.
template <typename F>
void map_lanes(F f, const double* a, double* out, int n) {
  int i = 0;
  for (; i + k_lanes <= n; i += k_lanes) store(out + i, f(load(a + i)));
  if (i == n) return;
  double pa[k_lanes];
  double po[k_lanes];
  for (int k = 0; k < k_lanes; ++k) pa[k] = i + k < n ? a[i + k] : 1.0;
  store(po, f(load(pa)));
  for (int k = 0; i + k < n; ++k) out[i + k] = po[k];
}

template <typename F>
void map_lanes(F f, const double* a, const double* b, double* out, int n) {
  int i = 0;
  for (; i + k_lanes <= n; i += k_lanes) {
    store(out + i, f(load(a + i), load(b + i)));
  }
  if (i == n) return;
  double pa[k_lanes];
  double pb[k_lanes];
  double po[k_lanes];
  for (int k = 0; k < k_lanes; ++k) {
    pa[k] = i + k < n ? a[i + k] : 1.0;
    pb[k] = i + k < n ? b[i + k] : 1.0;
  }
  store(po, f(load(pa), load(pb)));
  for (int k = 0; i + k < n; ++k) out[i + k] = po[k];
}

// sign(x) * |x|^(1/3) with the exact path's exponent, the double nearest
// one third; sign(0) and sign(NaN) are 0, as there.
vec cube_root(vec x) {
  return multiply(sign(x), pow_(absolute(x), broadcast(0.3333333333333333)));
}

// The arithmetic of expr/operations.h, the same bits, in loops the
// build's vector instructions run several rows at a time.
template <typename F>
void map_rows(F f,
              const double* __restrict a,
              const double* __restrict b,
              double* __restrict out,
              int n) {
  for (int i = 0; i < n; ++i) out[i] = f(a[i], b[i]);
}

// ops::divide as selects of computed lanes: a lane whose divisor is zero
// takes the sign rule's value instead of its quotient.
vec divide(vec a, vec b) {
#ifdef GEPFIT_FAST_MATH_AVX512
  const vec zero = _mm512_setzero_pd();
  const __mmask8 nonzero = _mm512_cmp_pd_mask(b, zero, _CMP_NEQ_UQ);
  return _mm512_mask_div_pd(_mm512_sub_pd(zero, sign(a)), nonzero, a, b);
#else
  const vec zero = _mm256_setzero_pd();
  const vec nonzero = _mm256_cmp_pd(b, zero, _CMP_NEQ_UQ);
  const vec safe = _mm256_blendv_pd(broadcast(1.0), b, nonzero);
  return _mm256_blendv_pd(_mm256_sub_pd(zero, sign(a)), _mm256_div_pd(a, safe),
                          nonzero);
#endif
}

}  // namespace

bool apply_block_simd(
    operation op, const double* a, const double* b, double* out, int n) {
  switch (op) {
    case operation::add:
      map_rows(ops::add, a, b, out, n);
      return true;
    case operation::subtract:
      map_rows(ops::subtract, a, b, out, n);
      return true;
    case operation::multiply:
      map_rows(ops::multiply, a, b, out, n);
      return true;
    case operation::divide:
      map_lanes(divide, a, b, out, n);
      return true;
    case operation::power:
      map_lanes([](vec x, vec y) { return pow_(absolute(x), y); }, a, b, out,
                n);
      return true;
    case operation::cosine:
      map_lanes(cos_, a, out, n);
      return true;
    case operation::sine:
      map_lanes(sin_, a, out, n);
      return true;
    case operation::exponential:
      map_lanes(exp_, a, out, n);
      return true;
    case operation::logarithm:
      map_lanes([](vec x) { return log_(absolute(x)); }, a, out, n);
      return true;
    case operation::cube_root:
      map_lanes(cube_root, a, out, n);
      return true;
    default:
      return false;
  }
}

}  // namespace gepfit

#else

namespace gepfit {

bool apply_block_simd(operation, const double*, const double*, double*, int) {
  return false;
}

}  // namespace gepfit

#endif
