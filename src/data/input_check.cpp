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
    if (data.target[r] != data.target[0]) return {};
  }
  return {input_fault::constant_target};
}

}  // namespace gepfit
