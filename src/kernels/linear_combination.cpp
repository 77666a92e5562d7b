#include "kernels/linear_combination.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gepfit {
namespace {

// A column whose part outside the span of the kept columns before it is
// below this share of its own size is left out. A column that the others
// make up exactly keeps, after the reflections, rounding of at most about
// n eps of its size (2e-10 at 10^6 rows, typically sqrt(n) eps = 2e-13),
// and genes that compute one function in two ways differ by rounding of
// the same order; columns that really differ, by 1e-7 of their size, stay
// apart, with coefficients good to about eps / 1e-8.
constexpr double k_rank_tolerance = 1e-8;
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

// y += a * x over n rows.
void add_scaled(double* y, double a, const double* x, int n) {
  for (int i = 0; i < n; ++i) y[i] = y[i] + a * x[i];
}

// What the fit needs of each column besides its values.
struct column_facts {
  double mean[k_max_combined];
  double size2[k_max_combined];  // the centred sum of squares
  bool kept[k_max_combined];
};

// Reflects the rows from `row` on of `a` by the Householder reflection
// whose vector v sits in those rows of `v`, with v[row] * beta = -v.v / 2.
void reflect(const double* v, double beta, int row, double* a, int n) {
  const double w = dot(v + row, a + row, n - row);
  add_scaled(a + row, w / (beta * v[row]), v + row, n - row);
}

// The least-squares coefficients of the centred target on the centred
// columns `f` marks, which the scratch holds, by Householder QR, left to right:
// each kept column's reflection is applied to the later columns and the target,
// and a column whose remaining part is below k_rank_tolerance of its size is
// left out (and unmarked). Writes c[1..g], 0 for a column left out.
void solve(int g,
           column_facts& f,
           const combination_target& t,
           combination_scratch& s,
           double* c) {
  const int n = t.nrows;
  double* y = s.target_work();
  std::copy_n(t.centred.data(), n, y);
  int order[k_max_combined];    // the column of each reflection
  double beta[k_max_combined];  // R's diagonal
  int rank = 0;
  for (int j = 0; j < g; ++j) {
    if (!f.kept[j]) continue;
    double* a = s.column(j);
    const double rest2 = rank < n ? dot(a + rank, a + rank, n - rank) : 0.0;
    if (!(rest2 > k_rank_tolerance * k_rank_tolerance * f.size2[j])) {
      f.kept[j] = false;
      continue;
    }
    const double alpha = a[rank];
    beta[rank] = alpha >= 0 ? -std::sqrt(rest2) : std::sqrt(rest2);
    a[rank] = alpha - beta[rank];
    for (int k = j + 1; k < g; ++k) {
      if (f.kept[k]) reflect(a, beta[rank], rank, s.column(k), n);
    }
    reflect(a, beta[rank], rank, y, n);
    order[rank++] = j;
  }
  // R's entries above the diagonal are the reflected columns' first rows.
  for (int j = 0; j <= g; ++j) c[j] = 0.0;
  for (int q = rank - 1; q >= 0; --q) {
    double v = y[q];
    for (int p = q + 1; p < rank; ++p) {
      v -= s.column(order[p])[q] * c[order[p] + 1];
    }
    c[order[q] + 1] = v / beta[q];
  }
}

}  // namespace

combination_scratch::combination_scratch(int columns, int nrows)
    : columns_(columns),
      nrows_(nrows),
      q_(static_cast<std::size_t>(columns + 1) * nrows) {}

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

const double* combination_residuals(const double* const* x,
                                    int g,
                                    const double* mean,
                                    const bool* kept,
                                    const combination_target& target,
                                    combination_scratch& scratch,
                                    double* c) {
  const int n = target.nrows;
  double intercept = target.mean;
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
  for (int i = 0; i < n; ++i) residual[i] = target.y[i] - residual[i];
  return residual;
}

double linear_combination(const double* const* x,
                          int g,
                          const combination_target& target,
                          combination_scratch& s,
                          double* c) {
  const int n = target.nrows;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  column_facts f;
  for (int j = 0; j < g; ++j) {
    const double total = sum(x[j], n);
    // An infinity or NaN among the values, or a sum past the range.
    if (!std::isfinite(total)) {
      std::fill_n(c, g + 1, 0.0);
      return nan;
    }
    f.mean[j] = total / n;
    double* centred = s.column(j);
    for (int i = 0; i < n; ++i) centred[i] = x[j][i] - f.mean[j];
    f.size2[j] = dot(centred, centred, n);
    const double offset = n * (f.mean[j] * f.mean[j]);
    f.kept[j] =
        std::isfinite(f.size2[j]) && f.size2[j] > 0.0 &&
        f.size2[j] > k_constant_tolerance * k_constant_tolerance * offset;
  }
  solve(g, f, target, s, c);
  // A term far below rounding of the target (a gene fitted to its noise)
  // is left out, and the rest fitted again without it.
  bool pruned = false;
  for (int j = 0; j < g; ++j) {
    if (f.kept[j] && std::fabs(c[j + 1]) * std::sqrt(f.size2[j]) <=
                         k_negligible_term * std::sqrt(target.tss)) {
      f.kept[j] = false;
      pruned = true;
    }
  }
  if (pruned) {
    for (int j = 0; j < g; ++j) {
      if (!f.kept[j]) continue;
      double* centred = s.column(j);
      for (int i = 0; i < n; ++i) centred[i] = x[j][i] - f.mean[j];
    }
    solve(g, f, target, s, c);
  }
  const double* residual =
      combination_residuals(x, g, f.mean, f.kept, target, s, c);
  const double error = dot(residual, residual, n) / target.tss;
  return std::isfinite(error) ? error : nan;
}

}  // namespace gepfit
