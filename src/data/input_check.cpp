#include "data/input_check.h"

#include <cmath>

namespace gepfit {
namespace {

// The index of the first value that is NaN or infinite, or -1.
int first_not_finite(const std::vector<double>& values, int nrows) {
  for (int r = 0; r < nrows; ++r) {
    if (!std::isfinite(values[r])) return r;
  }
  return -1;
}

// Whether the target's sum of squared deviations from its mean is a normal
// double, as every R-square the search computes divides by it.
bool spread_in_range(const std::vector<double>& y, int nrows) {
  double sum = 0.0;
  for (int r = 0; r < nrows; ++r) sum += y[r];
  const double mean = sum / nrows;
  double squares = 0.0;
  for (int r = 0; r < nrows; ++r) squares += (y[r] - mean) * (y[r] - mean);
  return std::isfinite(mean) && std::isnormal(squares);
}

}  // namespace

input_verdict check_search_input(const dataset& data) {
  if (data.nrows < 2) return {input_fault::too_few_rows};
  if (const int r = first_not_finite(data.target, data.nrows); r >= 0) {
    return {input_fault::target_not_finite, r + 1};
  }
  for (int k = 0; k < data.nvars; ++k) {
    if (const int r = first_not_finite(data.columns[k], data.nrows); r >= 0) {
      return {input_fault::input_not_finite, r + 1, k};
    }
  }
  for (int r = 1; r < data.nrows; ++r) {
    if (data.target[r] != data.target[0]) {
      if (spread_in_range(data.target, data.nrows)) return {};
      return {input_fault::target_out_of_range};
    }
  }
  return {input_fault::constant_target};
}

}  // namespace gepfit
