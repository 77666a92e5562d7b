/*
 * Factors the kept part of a Gram matrix and stops at each weak pivot, so that the caller can drop
 * that column and resume. The factor then solves any number of right-hand sides.
 */
#include "kernels/gram_cholesky.h"

#include <cassert>
#include <cmath>

namespace gepfit {

void gram_cholesky::reset(int g) {
  assert(g <= k_max_combined);
  g_ = g;
  for (int j = 0; j < g; ++j) kept_[j] = true;
}

int gram_cholesky::factor(int from, double share) {
  for (int j = from; j < g_; ++j) {
    if (!kept_[j]) continue;
    for (int k = 0; k <= j; ++k) {
      if (!kept_[k]) continue;
      double v = gram_[j][k];
      // Dropped columns are skipped everywhere, so this factors the kept submatrix alone.
      for (int p = 0; p < k; ++p) {
        if (kept_[p]) v -= l_[j][p] * l_[k][p];
      }
      if (k < j) {
        l_[j][k] = v / l_[k][k];
      } else {
        pivot_[j] = v;
        // The negated test also stops on a NaN pivot, and l_[j][j] is left unset for the caller.
        if (!(v > share * gram_[j][j])) return j;
        l_[j][j] = std::sqrt(v);
      }
    }
  }
  return g_;
}

// Row j of L below the diagonal is L_before^-1 times column j's products
// with the kept columns before it; L_before^-T of it is the projection.
void gram_cholesky::projection(int j, double* b) const {
  for (int k = j - 1; k >= 0; --k) {
    if (!kept_[k]) {
      b[k] = 0.0;
      continue;
    }
    double v = l_[j][k];
    for (int p = k + 1; p < j; ++p) {
      if (kept_[p]) v -= l_[p][k] * b[p];
    }
    b[k] = v / l_[k][k];
  }
}

void gram_cholesky::solve(const double* rhs, double* c) const {
  double z[k_max_combined];
  // Forward substitution solves L z = rhs, then back substitution solves L^T c = z. Dropped
  // entries of z are never read.
  for (int j = 0; j < g_; ++j) {
    if (!kept_[j]) continue;
    double v = rhs[j];
    for (int p = 0; p < j; ++p) {
      if (kept_[p]) v -= l_[j][p] * z[p];
    }
    z[j] = v / l_[j][j];
  }
  for (int j = g_ - 1; j >= 0; --j) {
    if (!kept_[j]) {
      // Results are shifted by one, so c[0] is never written here.
      c[j + 1] = 0.0;
      continue;
    }
    double v = z[j];
    for (int p = j + 1; p < g_; ++p) {
      if (kept_[p]) v -= l_[p][j] * c[p + 1];
    }
    c[j + 1] = v / l_[j][j];
  }
}

}  // namespace gepfit
