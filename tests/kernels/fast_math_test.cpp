// The island search's fast path: its arithmetic is the exact path's bit for
// bit, its transcendental functions stay within a few ULP of the C
// library's, and a row's value never depends on where the row sits.
#include "kernels/fast_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "kernels/block_kernels.h"
#include "support/bits.h"
#include "support/random_genes.h"

namespace gepfit {
namespace {

using testing::bits;

// Operands of every kind: random bit patterns (NaNs with payloads,
// infinities, subnormals, zeros of both signs) and ordinary numbers.
std::vector<double> wild_operands(int n, std::mt19937_64& rng) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) {
    switch (rng() % 4) {
      case 0:
        v.push_back(testing::from_bits(rng()));
        break;
      case 1:
        v.push_back(testing::wild_value(rng));
        break;
      default:
        v.push_back(std::uniform_real_distribution<double>(-8, 8)(rng));
    }
  }
  return v;
}

// The distance in representable doubles between two finite doubles.
std::uint64_t ulps(double a, double b) {
  const auto key = [](double x) {
    const std::int64_t i = static_cast<std::int64_t>(bits(x));
    return i < 0 ? std::numeric_limits<std::int64_t>::min() - i : i;
  };
  const std::int64_t d = key(a) - key(b);
  return static_cast<std::uint64_t>(d < 0 ? -d : d);
}

// Every length up to a few vectors, so that each tail is met.
constexpr int k_longest = 37;

TEST(FastMathTest, ArithmeticIsTheExactPathBitForBit) {
  const operation table[] = {operation::add,        operation::subtract,
                             operation::multiply,   operation::divide,
                             operation::absolute,   operation::round,
                             operation::square_root};
  std::mt19937_64 rng(7);
  const std::vector<double> a = wild_operands(20000, rng);
  std::vector<double> b = wild_operands(20000, rng);
  // Zero divisors of both signs, often.
  for (std::size_t i = 0; i < b.size(); i += 5) b[i] = i % 2 ? 0.0 : -0.0;
  for (const operation op : table) {
    SCOPED_TRACE(static_cast<int>(op));
    std::vector<double> exact(a.size());
    std::vector<double> fast(a.size());
    apply_block(op, a.data(), b.data(), exact.data(),
                static_cast<int>(a.size()));
    apply_block_fast(op, a.data(), b.data(), fast.data(),
                     static_cast<int>(a.size()));
    for (std::size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(bits(fast[i]), bits(exact[i])) << "a " << a[i] << " b " << b[i];
    }
  }
}

TEST(FastMathTest, TranscendentalsStayWithinAFewUlpsOfTheCLibrary) {
  // SLEEF's u10 functions are within 1.0 ULP of the true value, the C
  // library's within about half of one: the two differ by at most 2. Where
  // the C library gives a NaN, an infinity or a zero, so does the fast path.
  const operation table[] = {operation::power,     operation::cosine,
                             operation::sine,      operation::exponential,
                             operation::logarithm, operation::cube_root};
  std::mt19937_64 rng(11);
  const std::vector<double> a = wild_operands(20000, rng);
  const std::vector<double> b = wild_operands(20000, rng);
  for (const operation op : table) {
    SCOPED_TRACE(static_cast<int>(op));
    std::vector<double> exact(a.size());
    std::vector<double> fast(a.size());
    apply_block(op, a.data(), b.data(), exact.data(),
                static_cast<int>(a.size()));
    apply_block_fast(op, a.data(), b.data(), fast.data(),
                     static_cast<int>(a.size()));
    for (std::size_t i = 0; i < a.size(); ++i) {
      const double e = exact[i];
      const double f = fast[i];
      if (std::isnan(e) || std::isinf(e) || e == 0.0 ||
          std::fabs(e) < std::numeric_limits<double>::min()) {
        // Special and subnormal results: the same kind of value.
        EXPECT_EQ(std::isnan(f), std::isnan(e))
            << "a " << a[i] << " b " << b[i];
        if (!std::isnan(e)) {
          EXPECT_TRUE(f == e || std::fabs(f - e) <=
                                    4 * std::numeric_limits<double>::min())
              << "a " << a[i] << " b " << b[i] << ": " << f << " for " << e;
        }
        continue;
      }
      // Near a zero of the sine or cosine the argument's rounding rules the
      // result's last digits; both libraries reduce exactly, so the bound
      // holds there too.
      EXPECT_LE(ulps(f, e), 2u)
          << "a " << a[i] << " b " << b[i] << ": " << f << " for " << e;
    }
  }
}

TEST(FastMathTest, ARowsValueDependsOnItsOperandsAlone) {
  // The same rows at every offset and in blocks of every length give the
  // same bits: vector lanes, tails and padding change nothing.
  const operation table[] = {operation::power, operation::sine,
                             operation::divide, operation::add,
                             operation::logarithm};
  std::mt19937_64 rng(13);
  const std::vector<double> a = wild_operands(k_longest + 8, rng);
  const std::vector<double> b = wild_operands(k_longest + 8, rng);
  for (const operation op : table) {
    SCOPED_TRACE(static_cast<int>(op));
    std::vector<double> whole(a.size());
    apply_block_fast(op, a.data(), b.data(), whole.data(),
                     static_cast<int>(a.size()));
    for (int offset = 0; offset < 8; ++offset) {
      for (int n = 1; n <= k_longest; ++n) {
        std::vector<double> part(static_cast<std::size_t>(n));
        apply_block_fast(op, a.data() + offset, b.data() + offset, part.data(),
                         n);
        for (int i = 0; i < n; ++i) {
          ASSERT_EQ(bits(part[i]), bits(whole[offset + i]))
              << "offset " << offset << ", length " << n << ", row " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace gepfit
