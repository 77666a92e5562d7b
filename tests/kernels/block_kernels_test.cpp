/*
 * Checks that round_half_away gives std::round's exact bits on fixed corner values, four million
 * random bit patterns and three million values at or beside a half. Comparing bits rather than
 * values means a wrong sign on zero or a changed NaN payload counts as a mismatch.
 */
#include "kernels/block_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "support/bits.h"
#include "support/random_genes.h"

namespace gepfit {
namespace {

using testing::bits;

// Inputs where rounding is delicate: every kind of bit pattern, halves and
// their neighbours at every magnitude, the edges of the integral range,
// signed zeros, infinities and NaNs.
std::vector<double> rounding_inputs() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> inputs = {0.0,
                                -0.0,
                                0.5,
                                -0.5,
                                1.5,
                                2.5,
                                -2.5,
                                0.49999999999999994,
                                -0.49999999999999994,
                                4503599627370495.5,
                                4503599627370496.0,
                                -4503599627370495.5,
                                9007199254740993.0,
                                1e300,
                                4.9e-324,
                                inf,
                                -inf,
                                nan,
                                -nan,
                                testing::from_bits(0x7ff0000000000001ull),
                                testing::from_bits(0xfff4000000000abcull)};
  // A fixed seed keeps the input list, and so any reported failure, the same on every run.
  std::mt19937_64 rng(42);
  for (int i = 0; i < 4000000; ++i) {
    inputs.push_back(testing::from_bits(rng()));
  }
  for (int i = 0; i < 1000000; ++i) {
    // The scale runs from 0 to 53, so k is a whole number below 2 to the power of scale. For
    // example, scale 3 with a draw of 0.7 gives floor(5.6) = 5, then a half of 5.5 or -5.5.
    const int scale = static_cast<int>(rng() % 54);
    const double k = std::floor(
        std::ldexp(std::uniform_real_distribution<double>(0, 1)(rng), scale));
    const double half = (rng() & 1 ? -1 : 1) * (k + 0.5);
    inputs.push_back(half);
    // Toward zero this gives the double just inside the half; half is never zero because k + 0.5
    // is at least 0.5.
    inputs.push_back(std::nextafter(half, 0.0));
    // Aiming at half * 2 moves away from zero whatever the sign, giving the double just outside
    // the half.
    inputs.push_back(std::nextafter(half, half * 2));
  }
  return inputs;
}

TEST(RoundHalfAwayTest, GivesStdRoundsBitsForEveryKindOfInput) {
  int mismatches = 0;
  for (const double x : rounding_inputs()) {
    // The counter grows only on a mismatch, and because of the short-circuit only the first four
    // mismatches are printed, so a broken rounding cannot flood the log.
    if (bits(round_half_away(x)) != bits(std::round(x)) && ++mismatches < 5) {
      ADD_FAILURE() << std::hexfloat << x << " gives " << round_half_away(x)
                    << ", std::round " << std::round(x);
    }
  }
  // This checks the full count, including mismatches that were not printed.
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace gepfit
