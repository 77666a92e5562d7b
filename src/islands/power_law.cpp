#include "islands/internal/power_law.h"

#include <algorithm>
#include <cmath>

#include "kernels/linear_combination.h"

namespace gepfit {
namespace {

// At most one row in this many may have the other sign than the target's.
constexpr int k_most_flipped = 10;
// Rows up to this many times the largest of the other sign are left out.
constexpr double k_flip_margin = 2.0;
// An input whose log varies (weighted) by less than this has no exponent.
constexpr double k_flat_input = 1e-20;

}  // namespace

simple_exponent nearest_simple_exponent(double e) {
  simple_exponent best{static_cast<int>(std::lround(e)), 1};
  for (int den = 2; den <= 3; ++den) {
    const simple_exponent c{static_cast<int>(std::lround(e * den)), den};
    if (std::fabs(c.value() - e) < std::fabs(best.value() - e)) best = c;
  }
  // 2/2 and 3/3 read as 1: keep the fraction in lowest terms.
  if (best.num % best.den == 0) best = {best.num / best.den, 1};
  return best;
}

namespace {

// Solves the symmetric system m x = b (n unknowns, m row-major) by
// Gaussian elimination with partial pivoting; false when singular.
bool solve_normal(std::vector<double> m,
                  std::vector<double> b,
                  std::vector<double>& x) {
  const std::size_t n = b.size();
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < n; ++r) {
      if (std::fabs(m[r * n + col]) > std::fabs(m[pivot * n + col])) pivot = r;
    }
    if (!(std::fabs(m[pivot * n + col]) > 0.0)) return false;
    for (std::size_t k = 0; k < n; ++k) {
      std::swap(m[col * n + k], m[pivot * n + k]);
    }
    std::swap(b[col], b[pivot]);
    for (std::size_t r = col + 1; r < n; ++r) {
      const double f = m[r * n + col] / m[col * n + col];
      for (std::size_t k = col; k < n; ++k) m[r * n + k] -= f * m[col * n + k];
      b[r] -= f * b[col];
    }
  }
  x.assign(n, 0.0);
  for (std::size_t r = n; r-- > 0;) {
    double v = b[r];
    for (std::size_t k = r + 1; k < n; ++k) v -= m[r * n + k] * x[k];
    x[r] = v / m[r * n + r];
  }
  return true;
}

}  // namespace

power_law fit_power_law(const data_columns& data) {
  power_law law;
  const int nvars = data.nvars;
  if (nvars < 1 || nvars > k_max_combined) return law;
  // The rows no logarithm fails on, and the target's signs there.
  std::vector<int> rows;
  int positive = 0;
  for (int i = 0; i < data.nrows; ++i) {
    const double y = data.target[i];
    bool usable = std::isfinite(y) && y != 0.0;
    for (int k = 0; usable && k < nvars; ++k) {
      const double x = data.columns[k][i];
      usable = std::isfinite(x) && x != 0.0;
    }
    if (!usable) continue;
    rows.push_back(i);
    positive += y > 0.0;
  }
  const int usable = static_cast<int>(rows.size());
  const int minority = std::min(positive, usable - positive);
  // A few of the other sign are noise about a target near 0: rows of at
  // most their size may be its sign's noise too, and are left out. More
  // than a few, and no power of |x| can follow the target.
  if (minority * k_most_flipped > usable) return law;
  double flipped = 0.0;
  const bool up = positive * 2 >= usable;
  for (const int i : rows) {
    if ((data.target[i] > 0.0) != up) {
      flipped = std::max(flipped, std::fabs(data.target[i]));
    }
  }
  std::vector<int> kept;
  for (const int i : rows) {
    const double y = data.target[i];
    if ((y > 0.0) == up && std::fabs(y) > k_flip_margin * flipped) {
      kept.push_back(i);
    }
  }
  const std::size_t n = static_cast<std::size_t>(nvars);
  // A few rows more than unknowns, so that the fit says something.
  if (kept.size() < n + 3) return law;
  // log|y| against the centred log|x|, each row weighted by |y|: an error
  // d of log y is one of d |y| in y, so the fit weighs the rows as a fit of
  // y itself would, and rows near 0, where additive noise dwarfs y, little.
  std::vector<double> w, ly, lx;
  double wsum = 0.0;
  std::vector<double> mean(n + 1, 0.0);  // of the log x, then of log y
  for (const int i : kept) {
    const double wi = std::fabs(data.target[i]);
    w.push_back(wi * wi);
    wsum += wi * wi;
    ly.push_back(std::log(std::fabs(data.target[i])));
    for (std::size_t k = 0; k < n; ++k) {
      lx.push_back(std::log(std::fabs(data.columns[k][i])));
    }
  }
  for (std::size_t r = 0; r < kept.size(); ++r) {
    for (std::size_t k = 0; k < n; ++k) mean[k] += w[r] * lx[r * n + k];
    mean[n] += w[r] * ly[r];
  }
  for (double& m : mean) m /= wsum;
  std::vector<double> m(n * n, 0.0), b(n, 0.0);
  for (std::size_t r = 0; r < kept.size(); ++r) {
    for (std::size_t j = 0; j < n; ++j) {
      const double xj = lx[r * n + j] - mean[j];
      b[j] += w[r] * xj * (ly[r] - mean[n]);
      for (std::size_t k = 0; k < n; ++k) {
        m[j * n + k] += w[r] * xj * (lx[r * n + k] - mean[k]);
      }
    }
  }
  // An input that hardly varies has no exponent the data can tell.
  for (std::size_t j = 0; j < n; ++j) {
    if (m[j * n + j] <= k_flat_input * wsum) {
      for (std::size_t k = 0; k < n; ++k) m[j * n + k] = m[k * n + j] = 0.0;
      m[j * n + j] = 1.0;
      b[j] = 0.0;
    }
  }
  std::vector<double> e;
  if (!solve_normal(m, b, e)) return law;
  for (const double x : e) {
    if (!std::isfinite(x)) return law;
  }
  law.found = true;
  for (std::size_t k = 0; k < n; ++k) {
    law.exponents.push_back(e[k]);
    law.snapped.push_back(nearest_simple_exponent(e[k]));
  }
  return law;
}

}  // namespace gepfit
