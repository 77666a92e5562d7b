/*
 * Checks the order in which check_search_input looks for faults and how it reports them: fewer
 * than two rows first, then the whole target row by row, then each input column in turn, then a
 * constant target, and also a target spread out of range. A fault's row is 1-based and its column
 * is -1 for the target or the 0-based input index; faults that belong to no single value give row
 * 0 and column -1.
 */
#include "data/input_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace gepfit {
namespace {

constexpr double k_nan = std::numeric_limits<double>::quiet_NaN();
constexpr double k_inf = std::numeric_limits<double>::infinity();

// ncols counts the target as well as the inputs; each inner vector of columns holds one input's
// values by row.
dataset make_data(std::vector<double> target,
                  std::vector<std::vector<double>> columns) {
  dataset data;
  data.nrows = static_cast<int>(target.size());
  data.nvars = static_cast<int>(columns.size());
  data.ncols = data.nvars + 1;
  data.target = std::move(target);
  data.columns = std::move(columns);
  return data;
}

// 0.0 and -0.0 compare equal, so that target counts as constant; targets of ±1e300 or ±1e-300 are
// refused for their spread though the same magnitudes pass as inputs.
TEST(InputCheckTest, NamesTheFirstFault) {
  const struct {
    const char* name;
    dataset data;
    input_fault fault;
    int row;
    int column;
  } cases[] = {
      {"fine", make_data({1, 2, 3}, {{1, 2, 3}, {0, 0, 0}}), input_fault::none,
       0, -1},
      {"no row", make_data({}, {{}}), input_fault::too_few_rows, 0, -1},
      {"one row", make_data({1}, {{2}}), input_fault::too_few_rows, 0, -1},
      {"nan target", make_data({1, 2, k_nan, k_nan}, {{1, 2, 3, 4}}),
       input_fault::target_not_finite, 3, -1},
      {"inf target", make_data({-k_inf, 2}, {{1, 2}}),
       input_fault::target_not_finite, 1, -1},
      {"target before inputs", make_data({1, k_inf}, {{k_nan, 2}}),
       input_fault::target_not_finite, 2, -1},
      {"nan input", make_data({1, 2, 3}, {{1, 2, 3}, {4, k_nan, 6}}),
       input_fault::input_not_finite, 2, 1},
      {"first column first", make_data({1, 2}, {{1, k_inf}, {k_nan, 2}}),
       input_fault::input_not_finite, 2, 0},
      {"constant target", make_data({7, 7, 7}, {{1, 2, 3}}),
       input_fault::constant_target, 0, -1},
      {"inputs before constancy", make_data({7, 7}, {{1, k_nan}}),
       input_fault::input_not_finite, 2, 0},
      {"huge and tiny inputs",
       make_data({1e150, -1e150, 1e-300}, {{1e-300, 0, 1e300}}),
       input_fault::none, 0, -1},
      {"spread overflows", make_data({1e300, -1e300, 0}, {{1, 2, 3}}),
       input_fault::target_out_of_range, 0, -1},
      {"spread underflows", make_data({1e-300, -1e-300, 0}, {{1, 2, 3}}),
       input_fault::target_out_of_range, 0, -1},
      {"signed zeros differ not", make_data({0.0, -0.0}, {{1, 2}}),
       input_fault::constant_target, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const input_verdict verdict = check_search_input(c.data);
    EXPECT_EQ(verdict.fault, c.fault);
    EXPECT_EQ(verdict.row, c.row);
    EXPECT_EQ(verdict.column, c.column);
  }
}

// One bad value planted anywhere in random finite data is the fault found,
// at its own row and column.
TEST(InputCheckTest, FindsAPlantedValueAnywhere) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> value(-1e6, 1e6);
  for (int trial = 0; trial < 200; ++trial) {
    // At least two rows and one input, so the too_few_rows fault never fires.
    const int nrows = 2 + static_cast<int>(rng() % 40);
    const int nvars = 1 + static_cast<int>(rng() % 30);
    std::vector<double> target(nrows);
    for (double& t : target) t = value(rng);
    std::vector<std::vector<double>> columns(nvars, std::vector<double>(nrows));
    for (auto& column : columns) {
      for (double& x : column) x = value(rng);
    }
    dataset data = make_data(target, columns);
    // Random values in ±1e6 must raise no fault, so the planted value is the only one to be found.
    ASSERT_EQ(check_search_input(data).fault, input_fault::none);
    const int row = static_cast<int>(rng() % nrows);
    // -1 plants in the target; 0 to nvars-1 plant in that input column.
    const int column = static_cast<int>(rng() % (nvars + 1)) - 1;
    // Cycles NaN, +inf and -inf over the trials.
    const double bad = trial % 3 == 0 ? k_nan : trial % 3 == 1 ? k_inf : -k_inf;
    (column < 0 ? data.target : data.columns[column])[row] = bad;
    const input_verdict verdict = check_search_input(data);
    EXPECT_EQ(verdict.fault, column < 0 ? input_fault::target_not_finite
                                        : input_fault::input_not_finite);
    EXPECT_EQ(verdict.row, row + 1);
    EXPECT_EQ(verdict.column, column);
  }
}

}  // namespace
}  // namespace gepfit
