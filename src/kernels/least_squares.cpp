/*
 * Builds the centred target with its total sum of squares, the scratch memory the fits share, the
 * rules for constant columns and negligible terms, and the residuals of a fitted model evaluated
 * term by term.
 */
#include "kernels/least_squares.h"

#include <cmath>

#include "kernels/row_sums.h"

namespace gepfit {

combination_target make_combination_target(const double* y, int nrows) {
  combination_target t;
  t.y = y;
  t.nrows = nrows;
  t.mean = chain_sum(y, nrows) / nrows;
  t.centred.resize(static_cast<std::size_t>(nrows));
  for (int i = 0; i < nrows; ++i) t.centred[i] = y[i] - t.mean;
  t.tss = chain_dot(t.centred.data(), t.centred.data(), nrows);
  return t;
}

combination_scratch::combination_scratch(int columns, int nrows)
    : columns_(columns),
      nrows_(nrows),
      q_(static_cast<std::size_t>(columns + 1) * nrows) {}

bool varies(double size2, double mean, int nrows) {
  // Compares squares, so no root is taken: the centred size must exceed 1e-9 of sqrt(n)|mean|; a
  // zero column fails even at mean 0.
  const double offset = nrows * (mean * mean);
  return std::isfinite(size2) && size2 > 0.0 &&
         size2 > k_constant_threshold * k_constant_threshold * offset;
}

bool negligible(double c, double size2, double tss) {
  return std::fabs(c) * std::sqrt(size2) <= k_negligible_term * std::sqrt(tss);
}

const double* combination_residuals(const double* const* x,
                                    int g,
                                    const double* mean,
                                    const bool* kept,
                                    const combination_target& target,
                                    combination_scratch& scratch,
                                    double* c) {
  const int n = target.nrows;
  double intercept = target.mean;
  // The fit of the centred columns leaves the intercept at mean(y) minus each coefficient times
  // its column's mean.
  for (int j = 0; j < g; ++j) intercept -= c[j + 1] * mean[j];
  c[0] = intercept;
  // c[0], then each kept term added in turn, column by column.
  double* residual = scratch.target_work();
  for (int i = 0; i < n; ++i) residual[i] = c[0];
  for (int j = 0; j < g; ++j) {
    if (!kept[j]) continue;
    const double cj = c[j + 1];
    const double* xj = x[j];
    for (int i = 0; i < n; ++i) residual[i] = residual[i] + cj * xj[i];
  }
  // Subtracted from y last, so that each residual is y minus the model exactly as evaluated.
  for (int i = 0; i < n; ++i) residual[i] = target.y[i] - residual[i];
  return residual;
}

}  // namespace gepfit
