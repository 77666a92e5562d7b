#include "kernels/gram_fit.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

namespace gepfit {
namespace {

// A pivot at most this share of its column's squared size: the normal
// equations would lose more than half the digits.
constexpr double k_pivot_share = 1e-8;
// Rows per block of the Gram pass: eight columns of a block stay in the
// first-level cache.
constexpr int k_block = 512;

// Sums over rows keep eight running sums, row i going to sum i mod 8,
// added up in one fixed order: a vector of eight (or two of four) that the
// compiler keeps in registers. The result depends only on the values,
// whichever instructions the build chose.
constexpr int k_lanes = 8;

double add_lanes(const double* s) {
  return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
}

double dot(const double* a, const double* b, int n) {
  double s[k_lanes] = {};
  int i = 0;
  for (; i + k_lanes <= n; i += k_lanes) {
    for (int k = 0; k < k_lanes; ++k) s[k] += a[i + k] * b[i + k];
  }
  for (int k = 0; i + k < n; ++k) s[k] += a[i + k] * b[i + k];
  return add_lanes(s);
}

double sum(const double* a, int n) {
  double s[k_lanes] = {};
  int i = 0;
  for (; i + k_lanes <= n; i += k_lanes) {
    for (int k = 0; k < k_lanes; ++k) s[k] += a[i + k];
  }
  for (int k = 0; i + k < n; ++k) s[k] += a[i + k];
  return add_lanes(s);
}

// Where a size lies against a bound of the rules, as the Gram fit may
// decide it: `margin` times below it or beyond, or near it (NaN too).
enum class side { below, above, near };

side against(double size, double bound, double margin) {
  if (size <= bound / margin) return side::below;
  if (size > bound * margin) return side::above;
  return side::near;
}

}  // namespace

gram_fit::gram_fit(int max_columns, int nrows) : qr_(max_columns, nrows) {}

int gram_fit::rank() const {
  if (handed_over_) return qr_.rank();
  int r = 0;
  for (int j = 0; j < g_; ++j) r += cholesky_.kept(j);
  return r;
}

double gram_fit::hand_over(const double* const* x,
                           int g,
                           const combination_target& target,
                           double* c) {
  handed_over_ = true;
  return qr_.fit(x, g, target, c);
}

// Column j, at which the factorisation stopped, is left out when it lies,
// measured on the rows, within the QR fit's threshold over the margin of
// the kept columns before it: there the QR fit leaves it out too.
bool gram_fit::drop_dependent(int j, int n) {
  combination_scratch& s = qr_.scratch_;
  // A copy of a kept column (two genes that read one input, a gene written
  // twice) lies at distance 0, found without the pass below.
  const double* xj = s.column(j);
  for (int k = 0; k < j; ++k) {
    if (cholesky_.kept(k) &&
        (x_[k] == x_[j] ||
         std::memcmp(xj, s.column(k), sizeof(double) * n) == 0)) {
      cholesky_.drop(j);
      return true;
    }
  }
  double b[k_max_combined];
  cholesky_.projection(j, b);
  double* r = s.target_work();
  std::copy_n(xj, n, r);
  for (int k = 0; k < j; ++k) {
    if (!cholesky_.kept(k)) continue;
    const double bk = b[k];
    const double* xk = s.column(k);
    for (int i = 0; i < n; ++i) r[i] = r[i] - bk * xk[i];
  }
  const double t = qr_.threshold();
  const double margin = k_decision_margin;
  if (against(dot(r, r, n), t * t * cholesky_.gram(j, j), margin * margin) !=
      side::below) {
    return false;
  }
  cholesky_.drop(j);
  return true;
}

// Factors, solves, then refines once: r = y - X c over the centred
// columns, and c += (X^T X)^-1 X^T r. False when the QR fit must decide.
bool gram_fit::solve_refined(const combination_target& t, double* c) {
  const int n = t.nrows;
  const double threshold = qr_.threshold() * k_decision_margin;
  const double share = std::max(k_pivot_share, threshold * threshold);
  for (int j = cholesky_.factor(0, share); j < g_;
       j = cholesky_.factor(j + 1, share)) {
    if (!drop_dependent(j, n)) return false;
  }
  cholesky_.solve(rhs_, c);
  combination_scratch& s = qr_.scratch_;
  double* r = s.target_work();
  std::copy_n(t.centred.data(), n, r);
  for (int j = 0; j < g_; ++j) {
    if (!cholesky_.kept(j)) continue;
    const double cj = c[j + 1];
    const double* xj = s.column(j);
    for (int i = 0; i < n; ++i) r[i] = r[i] - cj * xj[i];
  }
  double xr[k_max_combined] = {};
  for (int j = 0; j < g_; ++j) {
    xr[j] = cholesky_.kept(j) ? dot(s.column(j), r, n) : 0.0;
  }
  double delta[k_max_combined + 1] = {};
  cholesky_.solve(xr, delta);
  for (int j = 0; j < g_; ++j) {
    if (cholesky_.kept(j)) c[j + 1] += delta[j + 1];
  }
  return true;
}

// Centres the columns into the scratch and forms the Gram matrix and the
// products with the target, block by block; false on a column that holds
// a value that is not finite.
bool gram_fit::form(const double* const* x,
                    int g,
                    const combination_target& target) {
  const int n = target.nrows;
  combination_scratch& s = qr_.scratch_;
  for (int j = 0; j < g; ++j) {
    const double total = sum(x[j], n);
    if (!std::isfinite(total)) return false;
    mean_[j] = total / n;
    double* centred = s.column(j);
    for (int i = 0; i < n; ++i) centred[i] = x[j][i] - mean_[j];
    for (int k = 0; k <= j; ++k) cholesky_.gram(j, k) = 0.0;
    rhs_[j] = 0.0;
  }
  const double* y = target.centred.data();
  for (int begin = 0; begin < n; begin += k_block) {
    const int m = std::min(k_block, n - begin);
    for (int j = 0; j < g; ++j) {
      const double* xj = s.column(j) + begin;
      for (int k = 0; k <= j; ++k) {
        cholesky_.gram(j, k) += dot(xj, s.column(k) + begin, m);
      }
      rhs_[j] += dot(xj, y + begin, m);
    }
  }
  return true;
}

// Leaves out the columns constant but for rounding (see varies()); false
// when one is near the bound.
bool gram_fit::keep_varying(int n) {
  const double margin = k_decision_margin;
  for (int j = 0; j < g_; ++j) {
    const double size2 = cholesky_.gram(j, j);
    const double offset = n * (mean_[j] * mean_[j]);
    const double bound = k_constant_threshold * k_constant_threshold * offset;
    // Squares past the range: the QR fit leaves the column out too.
    const side column = std::isfinite(size2)
                            ? against(size2, bound, margin * margin)
                            : side::below;
    if (column == side::near) return false;
    cholesky_.kept(j) = column == side::above;
  }
  return true;
}

// Leaves out the negligible terms (see negligible()) and says whether it
// did; near when one is near the bound.
gram_fit::pruning gram_fit::prune(const combination_target& target,
                                  const double* c) {
  const double spread = k_negligible_term * std::sqrt(target.tss);
  pruning done = pruning::none;
  for (int j = 0; j < g_; ++j) {
    if (!cholesky_.kept(j)) continue;
    const double term = std::fabs(c[j + 1]) * std::sqrt(cholesky_.gram(j, j));
    const side t = against(term, spread, k_decision_margin);
    if (t == side::near) return pruning::undecided;
    if (t == side::below) {
      cholesky_.kept(j) = false;
      done = pruning::some;
    }
  }
  return done;
}

double gram_fit::fit(const double* const* x,
                     int g,
                     const combination_target& target,
                     double* c) {
  assert(g <= max_columns());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  x_ = x;
  g_ = g;
  handed_over_ = false;
  cholesky_.reset(g);
  if (!form(x, g, target)) {
    for (int k = 0; k < g; ++k) cholesky_.kept(k) = false;
    std::fill_n(c, g + 1, 0.0);
    info_ = fit_info::not_finite_column;
    return nan;
  }
  if (!keep_varying(target.nrows) || !solve_refined(target, c)) {
    return hand_over(x, g, target, c);
  }
  // Without its negligible terms, the rest is fitted again.
  const pruning pruned = prune(target, c);
  if (pruned == pruning::undecided ||
      (pruned == pruning::some && !solve_refined(target, c))) {
    return hand_over(x, g, target, c);
  }
  bool kept[k_max_combined];
  for (int j = 0; j < g; ++j) kept[j] = cholesky_.kept(j);
  const double* residual =
      combination_residuals(x, g, mean_, kept, target, qr_.scratch_, c);
  const double error = dot(residual, residual, target.nrows) / target.tss;
  info_ = std::isfinite(error) ? fit_info::success : fit_info::not_finite_fit;
  return std::isfinite(error) ? error : nan;
}

}  // namespace gepfit
