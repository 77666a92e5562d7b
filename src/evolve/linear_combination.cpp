#include "evolve/linear_combination.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gepfit {
namespace {

constexpr double k_drop_tolerance = 1e-9;
constexpr double k_negligible_term = 1e-9;

double dot(const double* a, const double* b, int n) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += a[i] * b[i];
  return sum;
}

}  // namespace

combination_scratch::combination_scratch(int columns, int nrows)
    : columns_(columns),
      nrows_(nrows),
      q_(static_cast<std::size_t>(columns) * nrows),
      r_(static_cast<std::size_t>(columns) * columns) {}

combination_target make_combination_target(const double* y, int nrows) {
  combination_target t;
  t.y = y;
  t.nrows = nrows;
  double sum = 0.0;
  for (int i = 0; i < nrows; ++i) sum += y[i];
  t.mean = sum / nrows;
  t.centred.resize(static_cast<std::size_t>(nrows));
  for (int i = 0; i < nrows; ++i) {
    t.centred[i] = y[i] - t.mean;
    t.tss += t.centred[i] * t.centred[i];
  }
  return t;
}

namespace {

// Fits the target on the columns that `kept` marks, dropping those that
// add too little of their own size to the ones before; writes their
// coefficients (0 for the others) and each column's centred size.
void solve(const double* const* x,
           int g,
           const double* means,
           const combination_target& target,
           combination_scratch& s,
           bool* kept,
           double* sizes,
           double* c) {
  const int n = target.nrows;
  for (int j = 0; j <= g; ++j) c[j] = 0.0;
  // Orthogonalise the centred columns one by one against the kept ones.
  for (int j = 0; j < g; ++j) {
    if (!kept[j]) continue;
    double* q = s.column(j);
    for (int i = 0; i < n; ++i) q[i] = x[j][i] - means[j];
    sizes[j] = std::sqrt(dot(q, q, n));
    for (int k = 0; k < j; ++k) {
      if (!kept[k]) continue;
      const double* qk = s.column(k);
      const double r = dot(qk, q, n);
      s.r(k, j) = r;
      for (int i = 0; i < n; ++i) q[i] -= r * qk[i];
    }
    const double left = std::sqrt(dot(q, q, n));
    // Centring is a projection on the intercept's column, so the same
    // rule applies to it: a constant column leaves only rounding, which
    // would otherwise be fitted to the target's rounding.
    const double offset =
        std::fabs(means[j]) * std::sqrt(static_cast<double>(n));
    kept[j] = sizes[j] > k_drop_tolerance * offset && std::isfinite(sizes[j]) &&
              left > k_drop_tolerance * sizes[j];
    if (!kept[j]) continue;
    s.r(j, j) = left;
    for (int i = 0; i < n; ++i) q[i] /= left;
  }
  // Back substitution for the kept columns.
  for (int j = g - 1; j >= 0; --j) {
    if (!kept[j]) continue;
    double b = dot(s.column(j), target.centred.data(), n);
    for (int k = j + 1; k < g; ++k) {
      if (kept[k]) b -= s.r(j, k) * c[k + 1];
    }
    c[j + 1] = b / s.r(j, j);
  }
}

}  // namespace

double linear_combination(const double* const* x,
                          int g,
                          const combination_target& target,
                          combination_scratch& s,
                          double* c) {
  const int n = target.nrows;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double means[k_max_combined];
  double sizes[k_max_combined];
  bool kept[k_max_combined];
  for (int j = 0; j < g; ++j) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += x[j][i];
    // An infinity or NaN among the values, or a sum past the range.
    if (!std::isfinite(sum)) {
      std::fill_n(c, g + 1, 0.0);
      return nan;
    }
    means[j] = sum / n;
    kept[j] = true;
  }
  solve(x, g, means, target, s, kept, sizes, c);
  // A term far below rounding of the target (a gene fitted to its noise)
  // is left out, and the rest fitted again without it.
  bool pruned = false;
  for (int j = 0; j < g; ++j) {
    if (kept[j] && std::fabs(c[j + 1]) * sizes[j] <=
                       k_negligible_term * std::sqrt(target.tss)) {
      kept[j] = false;
      pruned = true;
    }
  }
  if (pruned) solve(x, g, means, target, s, kept, sizes, c);
  double intercept = target.mean;
  for (int j = 0; j < g; ++j) intercept -= c[j + 1] * means[j];
  c[0] = intercept;
  double rss = 0.0;
  for (int i = 0; i < n; ++i) {
    double model = c[0];
    for (int j = 0; j < g; ++j) model = model + c[j + 1] * x[j][i];
    const double e = target.y[i] - model;
    rss += e * e;
  }
  const double rsquare = 1.0 - rss / target.tss;
  return std::isfinite(rsquare) ? rsquare : nan;
}

}  // namespace gepfit
