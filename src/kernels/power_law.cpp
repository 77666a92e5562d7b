#include "kernels/power_law.h"

#include <algorithm>
#include <cmath>

#include "kernels/householder_qr.h"
#include "kernels/row_sums.h"

namespace gepfit {
namespace {

// Rows up to this many times the largest of the other sign are left out.
constexpr double k_flip_margin = 2.0;
// At least one row in this many must be left: else no power of |x| follows
// the target, which changes sign.
constexpr int k_fewest_kept = 10;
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

// The rows the fit reads: those no logarithm fails on, less those of the
// other sign than most (noise about a target near 0) and the rows of at
// most twice their size, which may be its sign's noise too. A law of wide
// range under noise may have many such rows (a fifth of -m q^4/(eps h n)^2
// at 1 % noise), which its large values outweigh. None when too few are
// left: the target changes sign, and no power of |x| can follow it.
std::vector<int> rows_of_one_sign(const data_columns& data) {
  std::vector<int> rows;
  int positive = 0;
  for (int i = 0; i < data.nrows; ++i) {
    const double y = data.target[i];
    bool usable = std::isfinite(y) && y != 0.0;
    for (int k = 0; usable && k < data.nvars; ++k) {
      const double x = data.columns[k][i];
      usable = std::isfinite(x) && x != 0.0;
    }
    if (!usable) continue;
    rows.push_back(i);
    positive += y > 0.0;
  }
  const int usable = static_cast<int>(rows.size());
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
  if (static_cast<int>(kept.size()) * k_fewest_kept < usable) return {};
  return kept;
}

// log|y| against the log|x| on `rows`, each row weighted by y^2: an error d
// of log y is one of d |y| in y, so the fit weighs the rows as a fit of y
// itself would, and rows near 0, where additive noise dwarfs y, little.
// Weighted least squares is plain least squares of the rows scaled by |y|,
// and the weighted means fit the intercept: the QR decomposition of the
// scaled, centred columns. Scaled by the largest |y|, no weight overflows
// or vanishes. Writes e[k + 1] for input k; false when not finite.
bool weighted_exponents(const data_columns& data,
                        const std::vector<int>& rows,
                        double* e) {
  const int m = static_cast<int>(rows.size());
  double top = 0.0;
  for (const int i : rows) top = std::max(top, std::fabs(data.target[i]));
  std::vector<double> root_w;  // |y| / top
  double wsum = 0.0;
  for (const int i : rows) {
    root_w.push_back(std::fabs(data.target[i]) / top);
    wsum += root_w.back() * root_w.back();
  }
  // The logs about their weighted mean, scaled by root_w, in place.
  const auto centre = [&](double* logs) {
    double mean = 0.0;
    for (int r = 0; r < m; ++r) mean += root_w[r] * root_w[r] * logs[r];
    mean /= wsum;
    for (int r = 0; r < m; ++r) logs[r] = root_w[r] * (logs[r] - mean);
  };
  combination_scratch scratch(data.nvars, m);
  double size2[k_max_combined];
  bool has_exponent[k_max_combined];
  for (int k = 0; k < data.nvars; ++k) {
    double* column = scratch.column(k);
    for (int r = 0; r < m; ++r) {
      column[r] = std::log(std::fabs(data.columns[k][rows[r]]));
    }
    centre(column);
    // An input that hardly varies has no exponent the data can tell.
    size2[k] = chain_dot(column, column, m);
    has_exponent[k] = size2[k] > k_flat_input * wsum;
  }
  double* y = scratch.target_work();
  for (int r = 0; r < m; ++r) y[r] = std::log(std::fabs(data.target[rows[r]]));
  centre(y);
  householder_qr qr;
  qr.compute(scratch, data.nvars, m, size2, has_exponent);
  qr.solve(y, e);
  for (int k = 1; k <= data.nvars; ++k) {
    if (!std::isfinite(e[k])) return false;
  }
  return true;
}

}  // namespace

power_law fit_power_law(const data_columns& data) {
  power_law law;
  const int nvars = data.nvars;
  if (nvars < 1 || nvars > k_max_combined) return law;
  const std::vector<int> rows = rows_of_one_sign(data);
  // A few rows more than unknowns, so that the fit says something.
  if (static_cast<int>(rows.size()) < nvars + 3) return law;
  double e[k_max_combined + 1];
  if (!weighted_exponents(data, rows, e)) return law;
  law.found = true;
  for (int k = 0; k < nvars; ++k) {
    law.exponents.push_back(e[k + 1]);
    law.snapped.push_back(nearest_simple_exponent(e[k + 1]));
  }
  return law;
}

}  // namespace gepfit
