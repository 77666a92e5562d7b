#include "kernels/householder_qr.h"

#include <cassert>
#include <cmath>

#include "kernels/row_sums.h"

namespace gepfit {
namespace {

// y += a * x over n rows.
void add_scaled(double* y, double a, const double* x, int n) {
  for (int i = 0; i < n; ++i) y[i] = y[i] + a * x[i];
}

// Reflects the rows from `row` on of `a` by the Householder reflection
// whose vector v sits in those rows of `v`, with v[row] * beta = -v.v / 2.
void reflect(const double* v, double beta, int row, double* a, int n) {
  const double w = chain_dot(v + row, a + row, n - row);
  add_scaled(a + row, w / (beta * v[row]), v + row, n - row);
}

}  // namespace

// Each kept column's reflection is applied to the later columns at once;
// a column's reflection vector then stays in its rows from its rank on,
// and R's entries above the diagonal in the rows before.
void householder_qr::compute(
    combination_scratch& s, int g, int n, const double* size2, bool* kept) {
  assert(g <= k_max_combined && g <= s.columns() && n <= s.nrows());
  scratch_ = &s;
  g_ = g;
  n_ = n;
  rank_ = 0;
  for (int j = 0; j < g; ++j) {
    if (!kept[j]) continue;
    double* a = s.column(j);
    const double rest2 =
        rank_ < n ? chain_dot(a + rank_, a + rank_, n - rank_) : 0.0;
    if (!(rest2 > threshold_ * threshold_ * size2[j])) {
      kept[j] = false;
      continue;
    }
    const double alpha = a[rank_];
    beta_[rank_] = alpha >= 0 ? -std::sqrt(rest2) : std::sqrt(rest2);
    a[rank_] = alpha - beta_[rank_];
    for (int k = j + 1; k < g; ++k) {
      if (kept[k]) reflect(a, beta_[rank_], rank_, s.column(k), n);
    }
    order_[rank_++] = j;
  }
}

void householder_qr::solve(double* y, double* c) const {
  combination_scratch& s = *scratch_;
  for (int q = 0; q < rank_; ++q) {
    reflect(s.column(order_[q]), beta_[q], q, y, n_);
  }
  for (int j = 0; j <= g_; ++j) c[j] = 0.0;
  for (int q = rank_ - 1; q >= 0; --q) {
    double v = y[q];
    for (int p = q + 1; p < rank_; ++p) {
      v -= s.column(order_[p])[q] * c[order_[p] + 1];
    }
    c[order_[q] + 1] = v / beta_[q];
  }
}

}  // namespace gepfit
