// The bounds of the evaluator's operations on ranges hold every value the
// operation takes on inputs inside its operands' ranges: the final model's
// check for poles and blow-ups, and the compact law's, rest on them.
#include "expr/value_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "expr/eval.h"
#include "expr/symbol_table.h"

namespace gepfit {
namespace {

// A range of a kind that parts the operations' cases: of one sign, across
// 0, a single value, small, large.
value_range random_range(std::mt19937_64& rng) {
  const double scales[] = {0.5, 2.0, 20.0, 300.0};
  const double s = scales[rng() % 4];
  std::uniform_real_distribution<double> value(-s, s);
  double a = value(rng), b = value(rng);
  switch (rng() % 5) {
    case 0:
      return value_range::exactly(std::round(a));
    case 1:
      a = std::fabs(a), b = std::fabs(b);
      break;
    default:
      break;
  }
  return {std::min(a, b), std::max(a, b), false};
}

double inside(const value_range& r, std::mt19937_64& rng) {
  switch (rng() % 4) {
    case 0:
      return r.lo;
    case 1:
      return r.hi;
    default:
      return std::uniform_real_distribution<double>(r.lo, r.hi)(rng);
  }
}

bool holds(const value_range& r, double v) {
  if (std::isnan(v)) return r.nan;
  return r.lo <= v && v <= r.hi;
}

TEST(ValueRangeTest, EveryOperationsBoundsHoldItsValues) {
  std::mt19937_64 rng(5);
  for (const function_symbol& f : k_function_symbols) {
    SCOPED_TRACE(std::string(1, f.symbol));
    for (int k = 0; k < 3000; ++k) {
      const value_range a = random_range(rng), b = random_range(rng);
      const value_range r = range_of(f.op, a, b);
      for (int i = 0; i < 10; ++i) {
        const double x = inside(a, rng), y = inside(b, rng);
        const double v = apply_function(f.symbol, x, y);
        ASSERT_TRUE(holds(r, v))
            << x << " " << y << " -> " << v << " not in [" << r.lo << ", "
            << r.hi << "]" << (r.nan ? " or NaN" : "");
      }
    }
  }
}

// A power whose exponent is an input is bounded where its base keeps off
// 0, and unbounded where a negative exponent meets a base of 0.
TEST(ValueRangeTest, APowerOfAVariableExponentIsBoundedOffItsPole) {
  const value_range base{0.5, 4.0, false}, exponent{-2.0, 3.0, false};
  const value_range r = range_of(operation::power, base, exponent);
  EXPECT_TRUE(r.finite());
  EXPECT_LE(r.hi, 64.0 * (1 + 1e-12));
  EXPECT_GE(r.hi, 64.0);
  const value_range at_zero{-1.0, 4.0, false};
  EXPECT_FALSE(range_of(operation::power, at_zero, exponent).finite());
}

}  // namespace
}  // namespace gepfit
