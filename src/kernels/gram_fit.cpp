#include "kernels/gram_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gepfit {
namespace {

// The rules linear_combination applies (see there).
constexpr double k_constant_tolerance = 1e-9;
constexpr double k_negligible_term = 1e-9;
// A pivot below this share of its column's squared size: the normal
// equations would lose more than half the digits, QR takes over...
constexpr double k_pivot_share = 1e-8;
// ...unless it is below this one, the Cholesky factorisation's own
// rounding: the column is the earlier ones' (a gene computed twice, or a
// multiple of another, as the search makes often) and is left out.
constexpr double k_dependent_share = 1e-13;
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

struct normal_system {
  int g = 0;
  double gram[k_max_combined][k_max_combined];  // lower triangle
  double rhs[k_max_combined];
  bool kept[k_max_combined];
};

// Factorises the kept part of the Gram matrix, G = L L^T, into `l`, and
// solves for c[1..g] (0 where not kept), leaving out the columns that the
// earlier ones make up. False when a pivot is too small to trust.
bool cholesky_solve(normal_system& s,
                    const double* rhs,
                    double l[k_max_combined][k_max_combined],
                    double* c) {
  for (int j = 0; j < s.g; ++j) {
    if (!s.kept[j]) continue;
    for (int k = 0; k <= j; ++k) {
      if (!s.kept[k]) continue;
      double v = s.gram[j][k];
      for (int p = 0; p < k; ++p) {
        if (s.kept[p]) v -= l[j][p] * l[k][p];
      }
      if (k < j) {
        l[j][k] = v / l[k][k];
      } else {
        if (!(v > k_dependent_share * s.gram[j][j])) {
          s.kept[j] = false;
        } else if (!(v > k_pivot_share * s.gram[j][j])) {
          return false;
        } else {
          l[j][j] = std::sqrt(v);
        }
      }
    }
  }
  double z[k_max_combined];
  for (int j = 0; j < s.g; ++j) {
    if (!s.kept[j]) continue;
    double v = rhs[j];
    for (int p = 0; p < j; ++p) {
      if (s.kept[p]) v -= l[j][p] * z[p];
    }
    z[j] = v / l[j][j];
  }
  for (int j = s.g - 1; j >= 0; --j) {
    if (!s.kept[j]) {
      c[j + 1] = 0.0;
      continue;
    }
    double v = z[j];
    for (int p = j + 1; p < s.g; ++p) {
      if (s.kept[p]) v -= l[p][j] * c[p + 1];
    }
    c[j + 1] = v / l[j][j];
  }
  return true;
}

// Solves, then refines once: r = y - X c over the centred columns, and
// c += (X^T X)^-1 X^T r.
bool solve_refined(normal_system& s,
                   const combination_target& t,
                   combination_scratch& scratch,
                   double* c) {
  double l[k_max_combined][k_max_combined];
  if (!cholesky_solve(s, s.rhs, l, c)) return false;
  const int n = t.nrows;
  double* r = scratch.target_work();
  std::copy_n(t.centred.data(), n, r);
  for (int j = 0; j < s.g; ++j) {
    if (!s.kept[j]) continue;
    const double cj = c[j + 1];
    const double* xj = scratch.column(j);
    for (int i = 0; i < n; ++i) r[i] = r[i] - cj * xj[i];
  }
  double xr[k_max_combined] = {};
  for (int j = 0; j < s.g; ++j) {
    xr[j] = s.kept[j] ? dot(scratch.column(j), r, n) : 0.0;
  }
  double delta[k_max_combined + 1] = {};
  if (!cholesky_solve(s, xr, l, delta)) return false;
  for (int j = 0; j < s.g; ++j) {
    if (s.kept[j]) c[j + 1] += delta[j + 1];
  }
  return true;
}

}  // namespace

double linear_combination_gram(const double* const* x,
                               int g,
                               const combination_target& target,
                               combination_scratch& scratch,
                               double* c) {
  const int n = target.nrows;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  normal_system s;
  s.g = g;
  double mean[k_max_combined];
  for (int j = 0; j < g; ++j) {
    const double total = sum(x[j], n);
    if (!std::isfinite(total)) {
      std::fill_n(c, g + 1, 0.0);
      return nan;
    }
    mean[j] = total / n;
    double* centred = scratch.column(j);
    for (int i = 0; i < n; ++i) centred[i] = x[j][i] - mean[j];
    for (int k = 0; k <= j; ++k) s.gram[j][k] = 0.0;
    s.rhs[j] = 0.0;
  }
  // The Gram matrix and the products with the target, block by block.
  const double* y = target.centred.data();
  for (int begin = 0; begin < n; begin += k_block) {
    const int m = std::min(k_block, n - begin);
    for (int j = 0; j < g; ++j) {
      const double* xj = scratch.column(j) + begin;
      for (int k = 0; k <= j; ++k) {
        s.gram[j][k] += dot(xj, scratch.column(k) + begin, m);
      }
      s.rhs[j] += dot(xj, y + begin, m);
    }
  }
  for (int j = 0; j < g; ++j) {
    const double size2 = s.gram[j][j];
    const double offset = n * (mean[j] * mean[j]);
    s.kept[j] = std::isfinite(size2) && size2 > 0.0 &&
                size2 > k_constant_tolerance * k_constant_tolerance * offset;
  }
  if (!solve_refined(s, target, scratch, c)) {
    return linear_combination(x, g, target, scratch, c);
  }
  bool pruned = false;
  for (int j = 0; j < g; ++j) {
    if (s.kept[j] && std::fabs(c[j + 1]) * std::sqrt(s.gram[j][j]) <=
                         k_negligible_term * std::sqrt(target.tss)) {
      s.kept[j] = false;
      pruned = true;
    }
  }
  if (pruned && !solve_refined(s, target, scratch, c)) {
    return linear_combination(x, g, target, scratch, c);
  }
  const double* residual =
      combination_residuals(x, g, mean, s.kept, target, scratch, c);
  const double error = dot(residual, residual, n) / target.tss;
  return std::isfinite(error) ? error : nan;
}

}  // namespace gepfit
