#include "evolve/linear_combination.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gepfit {
namespace {

// A column whose part independent of the kept columns before it holds
// less than this share of its own sum of squares is left out: at about
// 1e-6 of its size, the normal equations no longer tell it apart.
constexpr double k_drop_tolerance = 1e-12;
// A column whose centred size is below this share of the size its mean
// gives it is constant but for rounding: centring projects the intercept's
// column out, and the same rule as for the other columns applies.
constexpr double k_constant_tolerance = 1e-9;
// A term whose size is below this share of the target's spread is noise.
constexpr double k_negligible_term = 1e-9;

// Sums over rows keep four running sums, row i going to sum i mod 4, added
// up in one fixed order: independent chains that the processor overlaps,
// where one chain would wait for every addition. The result depends only
// on the values.
double dot(const double* a, const double* b, int n) {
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

double sum(const double* a, int n) {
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

// The normal equations of the centred columns: their cross products and
// their products with the centred target.
struct normal_equations {
  int g = 0;
  double a[k_max_combined][k_max_combined];
  double b[k_max_combined];
  double offset[k_max_combined];  // n * mean^2: the mean's own square sum
};

// Solves the normal equations for the columns `kept` marks by Cholesky
// factorisation, leaving out (and unmarking) a column that adds too little
// to the ones before it; the others' coefficients go to c[1..g].
void solve(const normal_equations& e, bool* kept, double* c) {
  double l[k_max_combined][k_max_combined];
  double z[k_max_combined];
  const int g = e.g;
  for (int j = 0; j <= g; ++j) c[j] = 0.0;
  for (int j = 0; j < g; ++j) {
    if (!kept[j]) continue;
    double d = e.a[j][j];
    for (int k = 0; k < j; ++k) {
      if (kept[k]) d -= l[j][k] * l[j][k];
    }
    kept[j] = e.a[j][j] > k_constant_tolerance * k_constant_tolerance *
                             e.offset[j] &&
              e.a[j][j] > 0.0 && std::isfinite(e.a[j][j]) &&
              d > k_drop_tolerance * e.a[j][j];
    if (!kept[j]) continue;
    l[j][j] = std::sqrt(d);
    for (int i = j + 1; i < g; ++i) {
      double v = e.a[i][j];
      for (int k = 0; k < j; ++k) {
        if (kept[k]) v -= l[i][k] * l[j][k];
      }
      l[i][j] = v / l[j][j];
    }
  }
  for (int j = 0; j < g; ++j) {
    if (!kept[j]) continue;
    double v = e.b[j];
    for (int k = 0; k < j; ++k) {
      if (kept[k]) v -= l[j][k] * z[k];
    }
    z[j] = v / l[j][j];
  }
  for (int j = g - 1; j >= 0; --j) {
    if (!kept[j]) continue;
    double v = z[j];
    for (int i = j + 1; i < g; ++i) {
      if (kept[i]) v -= l[i][j] * c[i + 1];
    }
    c[j + 1] = v / l[j][j];
  }
}

}  // namespace

combination_scratch::combination_scratch(int columns, int nrows)
    : columns_(columns),
      nrows_(nrows),
      q_(static_cast<std::size_t>(columns) * nrows) {}

combination_target make_combination_target(const double* y, int nrows) {
  combination_target t;
  t.y = y;
  t.nrows = nrows;
  t.mean = sum(y, nrows) / nrows;
  t.centred.resize(static_cast<std::size_t>(nrows));
  for (int i = 0; i < nrows; ++i) t.centred[i] = y[i] - t.mean;
  t.tss = dot(t.centred.data(), t.centred.data(), nrows);
  return t;
}

double linear_combination(const double* const* x,
                          int g,
                          const combination_target& target,
                          combination_scratch& s,
                          double* c) {
  const int n = target.nrows;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double means[k_max_combined];
  bool kept[k_max_combined];
  normal_equations e;
  e.g = g;
  for (int j = 0; j < g; ++j) {
    const double total = sum(x[j], n);
    // An infinity or NaN among the values, or a sum past the range.
    if (!std::isfinite(total)) {
      std::fill_n(c, g + 1, 0.0);
      return nan;
    }
    means[j] = total / n;
    e.offset[j] = n * (means[j] * means[j]);
    double* centred = s.column(j);
    for (int i = 0; i < n; ++i) centred[i] = x[j][i] - means[j];
    for (int k = 0; k <= j; ++k) {
      e.a[j][k] = e.a[k][j] = dot(centred, s.column(k), n);
    }
    e.b[j] = dot(centred, target.centred.data(), n);
    kept[j] = true;
  }
  solve(e, kept, c);
  // A term far below rounding of the target (a gene fitted to its noise)
  // is left out, and the rest fitted again without it.
  bool pruned = false;
  for (int j = 0; j < g; ++j) {
    if (kept[j] && std::fabs(c[j + 1]) * std::sqrt(e.a[j][j]) <=
                       k_negligible_term * std::sqrt(target.tss)) {
      kept[j] = false;
      pruned = true;
    }
  }
  if (pruned) solve(e, kept, c);
  double intercept = target.mean;
  for (int j = 0; j < g; ++j) intercept -= c[j + 1] * means[j];
  c[0] = intercept;
  // The residuals of the model as a model is evaluated: c[0], then each
  // kept term added in turn, column by column.
  double* residual = s.column(0);
  for (int i = 0; i < n; ++i) residual[i] = c[0];
  for (int j = 0; j < g; ++j) {
    if (!kept[j]) continue;
    const double cj = c[j + 1];
    const double* xj = x[j];
    for (int i = 0; i < n; ++i) residual[i] = residual[i] + cj * xj[i];
  }
  for (int i = 0; i < n; ++i) residual[i] = target.y[i] - residual[i];
  const double error = dot(residual, residual, n) / target.tss;
  return std::isfinite(error) ? error : nan;
}

}  // namespace gepfit
