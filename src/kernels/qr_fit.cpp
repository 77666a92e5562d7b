#include "kernels/qr_fit.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "kernels/row_sums.h"

namespace gepfit {

qr_fit::qr_fit(int max_columns, int nrows) : scratch_(max_columns, nrows) {
  assert(max_columns <= k_max_combined);
}

// The kept columns of x, centred, into the scratch.
void qr_fit::centre(const double* const* x, int g, int n) {
  for (int j = 0; j < g; ++j) {
    if (!facts_.kept[j]) continue;
    double* centred = scratch_.column(j);
    for (int i = 0; i < n; ++i) centred[i] = x[j][i] - facts_.mean[j];
  }
}

// The centred target's coefficients on the kept columns, c[1..g].
void qr_fit::factor_and_solve(int g, const combination_target& t, double* c) {
  qr_.compute(scratch_, g, t.nrows, facts_.size2, facts_.kept);
  double* y = scratch_.target_work();
  std::copy_n(t.centred.data(), t.nrows, y);
  qr_.solve(y, c);
}

int qr_fit::rank() const {
  return static_cast<int>(std::count(facts_.kept, facts_.kept + g_, true));
}

double qr_fit::fit(const double* const* x,
                   int g,
                   const combination_target& target,
                   double* c) {
  assert(g <= max_columns() && target.nrows <= scratch_.nrows());
  const int n = target.nrows;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  column_facts& f = facts_;
  g_ = g;
  for (int j = 0; j < g; ++j) {
    const double total = chain_sum(x[j], n);
    // An infinity or NaN among the values, or a sum past the range.
    if (!std::isfinite(total)) {
      std::fill_n(f.kept, g, false);
      std::fill_n(c, g + 1, 0.0);
      info_ = fit_info::not_finite_column;
      return nan;
    }
    f.mean[j] = total / n;
    double* centred = scratch_.column(j);
    for (int i = 0; i < n; ++i) centred[i] = x[j][i] - f.mean[j];
    f.size2[j] = chain_dot(centred, centred, n);
    f.kept[j] = varies(f.size2[j], f.mean[j], n);
  }
  factor_and_solve(g, target, c);
  // A term far below rounding of the target (a gene fitted to its noise)
  // is left out, and the rest fitted again without it.
  bool pruned = false;
  for (int j = 0; j < g; ++j) {
    if (f.kept[j] && negligible(c[j + 1], f.size2[j], target.tss)) {
      f.kept[j] = false;
      pruned = true;
    }
  }
  if (pruned) {
    centre(x, g, n);
    factor_and_solve(g, target, c);
  }
  const double* residual =
      combination_residuals(x, g, f.mean, f.kept, target, scratch_, c);
  const double error = chain_dot(residual, residual, n) / target.tss;
  info_ = std::isfinite(error) ? fit_info::success : fit_info::not_finite_fit;
  return std::isfinite(error) ? error : nan;
}

}  // namespace gepfit
