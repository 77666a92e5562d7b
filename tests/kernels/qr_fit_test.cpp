#include "kernels/qr_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "kernels/linear_fits.h"
#include "support/bits.h"

namespace gepfit {
namespace {

using testing::all_of;
using testing::bit_difference;
using testing::columns;
using testing::combine;
using testing::fit;
using testing::gsl_reference;
using testing::random_coefficient;
using testing::random_columns;
using testing::target_of;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(QrFitTest, AgreesWithGslOnWellConditionedProblems) {
  std::mt19937_64 rng(31337);
  for (int trial = 0; trial < 300; ++trial) {
    const int g = 1 + static_cast<int>(rng() % k_max_combined);
    const int n = g + 3 + static_cast<int>(rng() % 200);
    SCOPED_TRACE("trial " + std::to_string(trial) + ": " + std::to_string(g) +
                 " columns, " + std::to_string(n) + " rows");
    const columns x = random_columns(g, n, rng);
    std::vector<double> c{random_coefficient(rng)};
    for (int j = 0; j < g; ++j) c.push_back(random_coefficient(rng));
    const std::vector<double> y = target_of(x, c, all_of(g), 2.0, rng);
    const fit got = combine(x, y);
    const fit want = gsl_reference(x, y);
    EXPECT_NEAR(got.rsquare, want.rsquare, 1e-12);
    for (int j = 0; j <= g; ++j) {
      EXPECT_NEAR(got.coefficients[j], want.coefficients[j],
                  1e-9 * std::max(1.0, std::fabs(want.coefficients[j])))
          << "c" << j;
    }
  }
}

// A target made exactly of some columns: those columns' coefficients come
// back, and the others' terms, rounding alone, are pruned to exactly 0.
TEST(QrFitTest, RecoversAnExactCombination) {
  const struct Case {
    const char* name;
    int g;
    std::vector<int> used;
    double target_offset;  // added to c0
  } cases[] = {
      {"two of two", 2, {0, 1}, 0.0},
      {"three of three", 3, {0, 1, 2}, 0.0},
      {"four of four", 4, {0, 1, 2, 3}, 0.0},
      {"two of six", 6, {1, 4}, 0.0},
      {"three of five, first and last", 5, {0, 2, 4}, 0.0},
      {"four of sixteen", 16, {0, 5, 6, 15}, 0.0},
      {"two of four, far from zero", 4, {2, 3}, 1e6},
  };
  std::mt19937_64 rng(99);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const columns x = random_columns(c.g, 60, rng);
    std::vector<double> coefficients{random_coefficient(rng) + c.target_offset};
    for (int j = 0; j < c.g; ++j) {
      const bool used =
          std::find(c.used.begin(), c.used.end(), j) != c.used.end();
      coefficients.push_back(used ? random_coefficient(rng) : 0.0);
    }
    const std::vector<double> y = target_of(x, coefficients, c.used, 0.0, rng);
    const fit got = combine(x, y);
    EXPECT_GT(got.rsquare, 1.0 - 1e-12);
    for (int j = 0; j <= c.g; ++j) {
      if (coefficients[j] == 0.0) {
        EXPECT_EQ(got.coefficients[j], 0.0) << "c" << j;
      } else {
        EXPECT_NEAR(got.coefficients[j], coefficients[j],
                    1e-10 * std::fabs(coefficients[j]))
            << "c" << j;
      }
    }
  }
}

// A column that adds nothing to the intercept and the columns before it,
// or whose values cannot be fitted in range, gets coefficient exactly 0
// and leaves the fit of the others as it is without it, to the last bit.
TEST(QrFitTest, UselessColumnsGetZeroAndLeaveTheFit) {
  const int n = 50;
  std::mt19937_64 rng(2024);
  const columns base = random_columns(3, n, rng);
  const auto constant = [](double v) { return std::vector<double>(n, v); };
  std::vector<double> sum, shifted, huge, subnormal;
  for (int i = 0; i < n; ++i) {
    sum.push_back(2.0 * base[0][i] - 0.5 * base[2][i]);
    shifted.push_back(base[1][i] + 7.0);
    huge.push_back(i % 2 ? 1e200 : -1e200 + i);
    subnormal.push_back(4.9e-324 * (i % 3));
  }
  const struct Case {
    const char* name;
    std::vector<double> column;
    int at;  // where it goes among the three others
  } cases[] = {
      {"zeros first", constant(0.0), 0},
      {"zeros last", constant(0.0), 3},
      {"one tenth first", constant(0.1), 0},
      {"a third in the middle", constant(1.0 / 3.0), 2},
      {"a large constant last", constant(1e6 + 0.1), 3},
      {"a duplicate", base[1], 3},
      {"a duplicate between", base[0], 1},
      {"a combination", sum, 3},
      {"a shifted copy", shifted, 2},
      {"squares past the range", huge, 1},
      {"subnormal values", subnormal, 0},
  };
  // A target near zero, and one whose mean dwarfs its spread: its rounding
  // is what a useless column could be fitted to.
  for (const double offset : {0.0, 1e8}) {
    SCOPED_TRACE("target offset " + std::to_string(offset));
    std::vector<double> y;
    for (int i = 0; i < n; ++i) {
      y.push_back(offset + 1.5 * base[0][i] - base[1][i] + 0.3 * base[2][i] +
                  0.25 * std::cos(1.3 * i));
    }
    const fit without = combine(base, y);
    ASSERT_FALSE(std::isnan(without.rsquare));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      columns x = base;
      x.insert(x.begin() + c.at, c.column);
      fit got = combine(x, y);
      EXPECT_EQ(got.coefficients[c.at + 1], 0.0);
      got.coefficients.erase(got.coefficients.begin() + c.at + 1);
      EXPECT_EQ(bit_difference(got, without), "");
    }
  }
}

// A single value that is not finite, anywhere, makes the fit NaN with
// every coefficient 0.
TEST(QrFitTest, NonFiniteValueGivesNan) {
  const struct Case {
    const char* name;
    int column;
    int row;
    double value;
  } cases[] = {
      {"NaN", 0, 3, nan},
      {"NaN with a payload, last row", 1, 19,
       testing::from_bits(0xfff8000000001234ull)},
      {"infinity, first row", 2, 0, inf},
      {"minus infinity", 1, 7, -inf},
  };
  std::mt19937_64 rng(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    columns x = random_columns(3, 20, rng);
    const std::vector<double> y =
        target_of(x, {1.0, 2.0, -1.0, 0.5}, all_of(3), 0.1, rng);
    x[c.column][c.row] = c.value;
    const fit got = combine(x, y);
    EXPECT_TRUE(std::isnan(got.rsquare));
    for (double coefficient : got.coefficients) EXPECT_EQ(coefficient, 0.0);
  }
}

}  // namespace
}  // namespace gepfit

namespace gepfit {
namespace {

// The residuals a fit leaves are the target less the model evaluated as a
// model is, c[0] then each term left to right, bit for bit, with the
// pruned columns (coefficient 0) left out; their squares sum to the error.
TEST(QrFitTest, LeavesTheResidualsOfTheModelAsEvaluated) {
  std::mt19937_64 rng(4242);
  for (int trial = 0; trial < 100; ++trial) {
    const int g = 1 + static_cast<int>(rng() % k_max_combined);
    const int n = g + 3 + static_cast<int>(rng() % 100);
    SCOPED_TRACE("trial " + std::to_string(trial));
    const testing::columns x = testing::random_columns(g, n, rng);
    std::vector<double> c{testing::random_coefficient(rng)};
    std::vector<int> used;
    for (int j = 0; j < g; ++j) {
      const bool use = rng() % 3 != 0;
      if (use) used.push_back(j);
      c.push_back(use ? testing::random_coefficient(rng) : 0.0);
    }
    const std::vector<double> y = testing::target_of(x, c, used, 1.0, rng);
    const combination_target target = make_combination_target(y.data(), n);
    std::vector<const double*> pointers;
    for (const auto& column : x) pointers.push_back(column.data());
    qr_fit fit(g, n);
    std::vector<double> got(g + 1);
    const double error = fit.fit(pointers.data(), g, target, got.data());
    ASSERT_TRUE(std::isfinite(error));
    double sum = 0.0;
    for (int r = 0; r < n; ++r) {
      double model = got[0];
      for (int j = 0; j < g; ++j) {
        if (got[j + 1] != 0.0) model = model + got[j + 1] * x[j][r];
      }
      const double want = y[r] - model;
      EXPECT_EQ(testing::bits(fit.residuals()[r]), testing::bits(want))
          << "row " << r;
      sum += want * want;
    }
    EXPECT_NEAR(error, sum / target.tss, 1e-12 * std::max(1.0, error));
  }
}

}  // namespace
}  // namespace gepfit
