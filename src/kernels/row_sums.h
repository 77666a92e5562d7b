#ifndef GEPFIT_KERNELS_ROW_SUMS_H_
#define GEPFIT_KERNELS_ROW_SUMS_H_

namespace gepfit {

// Sums over rows for the exact fits (householder_qr, qr_fit, the product
// of powers): four running sums, row i going to sum i mod 4, added up in
// one fixed order: independent chains that the processor overlaps, where
// one chain would wait for every addition. The result depends only on the
// values. (The ranking fit keeps eight, in its own file: see gram_fit.cpp.)
inline double chain_dot(const double* a, const double* b, int n) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
    s2 += a[i + 2] * b[i + 2];
    s3 += a[i + 3] * b[i + 3];
  }
  for (; i < n; ++i) s0 += a[i] * b[i];
  return (s0 + s1) + (s2 + s3);
}

inline double chain_sum(const double* a, int n) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += a[i];
    s1 += a[i + 1];
    s2 += a[i + 2];
    s3 += a[i + 3];
  }
  for (; i < n; ++i) s0 += a[i];
  return (s0 + s1) + (s2 + s3);
}

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_ROW_SUMS_H_
