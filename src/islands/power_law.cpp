#include "islands/internal/power_law.h"

#include <cmath>

#include "kernels/linear_combination.h"

namespace gepfit {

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

power_law fit_power_law(const data_columns& data) {
  power_law law;
  const int nvars = data.nvars;
  if (nvars < 1 || nvars > k_max_combined) return law;
  // The logarithms of the usable rows, column by column.
  std::vector<std::vector<double>> logs(static_cast<std::size_t>(nvars));
  std::vector<double> log_y;
  bool positive = false;
  bool negative = false;
  for (int i = 0; i < data.nrows; ++i) {
    const double y = data.target[i];
    bool usable = std::isfinite(y) && y != 0.0;
    for (int k = 0; usable && k < nvars; ++k) {
      const double x = data.columns[k][i];
      usable = std::isfinite(x) && x != 0.0;
    }
    if (!usable) continue;
    (y > 0 ? positive : negative) = true;
    log_y.push_back(std::log(std::fabs(y)));
    for (int k = 0; k < nvars; ++k) {
      logs[k].push_back(std::log(std::fabs(data.columns[k][i])));
    }
  }
  const int rows = static_cast<int>(log_y.size());
  // A few rows more than unknowns, so that the fit says something.
  if ((positive && negative) || rows < nvars + 3) return law;
  std::vector<const double*> columns;
  for (const std::vector<double>& c : logs) columns.push_back(c.data());
  const combination_target target = make_combination_target(log_y.data(), rows);
  combination_scratch scratch(nvars, rows);
  std::vector<double> c(static_cast<std::size_t>(nvars) + 1);
  const double error =
      linear_combination(columns.data(), nvars, target, scratch, c.data());
  if (!std::isfinite(error)) return law;
  law.found = true;
  for (int k = 0; k < nvars; ++k) {
    law.exponents.push_back(c[k + 1]);
    law.snapped.push_back(nearest_simple_exponent(c[k + 1]));
  }
  return law;
}

}  // namespace gepfit
