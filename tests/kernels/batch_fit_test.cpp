#include "kernels/batch_fit.h"

#include <gsl/gsl_fit.h>
#include <gsl/gsl_statistics_double.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "classic/fitness.h"
#include "support/bits.h"

namespace gepfit {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

using testing::bits;

linear_fit gsl_fit(const std::vector<double>& x, const std::vector<double>& y) {
  linear_fit f;
  double cov00, cov01, cov11;
  gsl_fit_linear(x.data(), 1, y.data(), 1, y.size(), &f.c0, &f.c1, &cov00,
                 &cov01, &cov11, &f.sumsq);
  return f;
}

std::string hex(double a) {
  char text[32];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(bits(a)));
  return text;
}

// Empty when `got` has the bits of `want`, else what differs.
std::string differences(const linear_fit& got, const linear_fit& want) {
  std::string d;
  const struct {
    const char* name;
    double got, want;
  } fields[] = {{"c0", got.c0, want.c0},
                {"c1", got.c1, want.c1},
                {"sumsq", got.sumsq, want.sumsq}};
  for (const auto& f : fields) {
    if (bits(f.got) != bits(f.want)) {
      d += std::string(" ") + f.name + " " + hex(f.got) + " instead of " +
           hex(f.want);
    }
  }
  return d;
}

std::vector<const double*> pointers(const std::vector<std::vector<double>>& x) {
  std::vector<const double*> p;
  for (const auto& column : x) p.push_back(column.data());
  return p;
}

// Fits every output of `x` against y with fit_linear_batch and returns how
// many outputs differ from gsl_fit_linear's, reporting the first few.
int count_mismatches(const std::string& name,
                     const std::vector<std::vector<double>>& x,
                     const std::vector<double>& y) {
  const fit_target target = make_fit_target(y.data(), y.size());
  std::vector<linear_fit> got(x.size());
  fit_linear_batch(pointers(x).data(), static_cast<int>(x.size()), target,
                   got.data());
  int mismatches = 0;
  for (std::size_t k = 0; k < x.size(); ++k) {
    const std::string d = differences(got[k], gsl_fit(x[k], y));
    if (!d.empty() && ++mismatches <= 3) {
      ADD_FAILURE() << name << ", output " << k << " of " << x.size() << ", n "
                    << y.size() << ":" << d;
    }
  }
  return mismatches;
}

// NaNs that differ in payload and sign, quiet and signalling: when two
// meet in an operation, which one comes out shows the operand order.
const double k_nan_a = testing::from_bits(0x7ff8000000000001ull);
const double k_nan_b = testing::from_bits(0xfff8000000000abcull);
const double k_snan = testing::from_bits(0x7ff0000000000123ull);

TEST(BatchFitTest, HandPickedCasesGiveGslsBits) {
  const double big = std::numeric_limits<double>::max();
  const double tiny = std::numeric_limits<double>::denorm_min();
  const struct Case {
    const char* name;
    std::vector<double> x, y;
  } cases[] = {
      {"one row", {2.0}, {5.0}},
      {"two rows", {1.0, 3.0}, {2.0, -7.0}},
      {"exact line", {0.0, 1.0, 2.0, 3.0, 4.0}, {1.0, 3.0, 5.0, 7.0, 9.0}},
      {"constant output", {4.0, 4.0, 4.0}, {1.0, 2.0, 4.0}},
      {"zero output", {0.0, 0.0, 0.0, 0.0}, {1.0, -2.0, 4.0, 0.5}},
      {"negative zeros", {-0.0, 0.0, -0.0}, {-0.0, -0.0, 1.0}},
      {"constant target", {1.0, 2.0, 3.0}, {6.0, 6.0, 6.0}},
      {"nan in output", {1.0, k_nan_a, 3.0}, {1.0, 2.0, 3.0}},
      {"nan in target", {1.0, 2.0, 3.0}, {1.0, 2.0, k_nan_b}},
      {"nan first in output", {k_nan_a, 2.0, 3.0}, {1.0, 2.0, 3.0}},
      {"two nans in output", {1.0, k_nan_a, k_nan_b}, {1.0, 2.0, 3.0}},
      {"two nans in output, other order",
       {k_nan_b, 1.0, k_nan_a},
       {1.0, 2.0, 3.0}},
      {"nans in both", {k_nan_a, 2.0, 3.0}, {1.0, k_nan_b, 3.0}},
      {"nans in both, same row", {1.0, k_nan_a, 3.0}, {1.0, k_nan_b, 3.0}},
      {"signalling nan", {1.0, k_snan, 3.0}, {1.0, 2.0, k_nan_a}},
      {"infinities cancel then nan", {inf, -inf, k_nan_a}, {1.0, 2.0, 3.0}},
      {"infinities in target", {1.0, 2.0, 3.0}, {inf, -inf, 3.0}},
      {"infinite output", {1.0, inf, 3.0}, {1.0, 2.0, 3.0}},
      {"infinite output and target", {-inf, 2.0, 3.0}, {1.0, inf, 3.0}},
      {"overflow of squares", {big, -big, big}, {1.0, 2.0, 3.0}},
      {"subnormals", {tiny, 2 * tiny, 0.0}, {tiny, 0.0, 3 * tiny}},
      {"huge and tiny",
       {1e300, 1e-300, -1e300, 7.0},
       {1e-300, 1e300, 3.0, 0.0}},
  };
  for (const Case& c : cases) {
    // Alone, and in every lane of a full batch among other outputs.
    EXPECT_EQ(count_mismatches(c.name, {c.x}, c.y), 0);
    std::vector<std::vector<double>> batch;
    for (int k = 0; k < k_fit_lanes; ++k) {
      std::vector<double> other = c.x;
      for (std::size_t i = 0; i < other.size(); ++i) other[i] += k * (i + 1.0);
      batch.push_back(k % 2 == 0 ? c.x : other);
    }
    EXPECT_EQ(count_mismatches(c.name, batch, c.y), 0);
  }
}

TEST(BatchFitTest, NoRowsGiveGslsBits) {
  const std::vector<double> y;
  const std::vector<std::vector<double>> x(3);
  const fit_target target = make_fit_target(nullptr, 0);
  std::vector<linear_fit> got(x.size());
  fit_linear_batch(pointers(x).data(), 3, target, got.data());
  for (const linear_fit& f : got) {
    EXPECT_EQ(differences(f, gsl_fit({}, y)), "");
  }
}

// Values of one column drawn from one of several kinds, with specials
// (NaNs of any payload, infinities, signed zeros, extremes) at random
// rows.
class column_maker {
 public:
  explicit column_maker(std::uint64_t seed) : rng_(seed) {}

  // A target of n rows, with specials in one of eight.
  std::vector<double> target(std::size_t n) {
    return column(n, nullptr, rng_() % 8 == 0);
  }

  // An output of n rows for target y, with specials in one of four, so
  // that most fits of a batch are finite and some are not.
  std::vector<double> output(std::size_t n, const std::vector<double>& y) {
    return column(n, &y, rng_() % 4 == 0);
  }

  // n values of a random kind (or of kind `kind`, 0 to 8) and, if
  // `specials`, one, a few or many specials at random rows.
  std::vector<double> column(std::size_t n,
                             const std::vector<double>* y,
                             bool specials,
                             int kind = -1) {
    std::vector<double> c(n);
    if (kind < 0) kind = static_cast<int>(rng_() % 9);
    const double base = normal() * std::ldexp(1.0, exponent(-30, 30));
    for (std::size_t i = 0; i < n; ++i) c[i] = value(kind, base, y, i);
    if (specials && n > 0) {
      const int how_many = static_cast<int>(rng_() % 3);
      const std::size_t count = how_many == 0   ? 1
                                : how_many == 1 ? 1 + rng_() % 4
                                                : n / 3 + 1;
      for (std::size_t s = 0; s < count; ++s) c[rng_() % n] = special();
    }
    return c;
  }

  std::uint64_t draw() { return rng_(); }

 private:
  double normal() { return std::normal_distribution<double>(0.0, 1.0)(rng_); }
  int exponent(int lo, int hi) {
    return lo + static_cast<int>(rng_() % static_cast<unsigned>(hi - lo + 1));
  }

  double value(int kind,
               double base,
               const std::vector<double>* y,
               std::size_t i) {
    switch (kind) {
      case 0:  // standard normal
        return normal();
      case 1:  // any magnitude a double has
        return std::ldexp(normal(), exponent(-1074, 1023));
      case 2:  // huge
        return std::ldexp(normal(), exponent(500, 1023));
      case 3:  // tiny, subnormals included
        return std::ldexp(normal(), exponent(-1074, -500));
      case 4:  // constant
        return base;
      case 5:  // zeros of either sign
        return rng_() % 2 ? 0.0 : -0.0;
      case 6:  // small integers
        return static_cast<double>(static_cast<int>(rng_() % 11) - 5);
      case 7:  // a near-linear function of the target, when there is one
        return y ? base * (*y)[i] + 1e-3 * normal() : normal();
      default:  // an offset and a spread of any size
        return base + std::ldexp(normal(), exponent(-60, 60));
    }
  }

  double special() {
    switch (rng_() % 8) {
      case 0:
      case 1:
      case 2: {  // any NaN: quiet or signalling, either sign, any payload
        std::uint64_t b = 0x7ff0000000000000ull | (rng_() >> 12);
        if ((b & 0x000fffffffffffffull) == 0) b |= 1;
        return testing::from_bits(b | (rng_() & 0x8000000000000000ull));
      }
      case 3:
        return inf;
      case 4:
        return -inf;
      case 5:
        return rng_() % 2 ? 0.0 : -0.0;
      case 6:
        return (rng_() % 2 ? 1 : -1) * std::numeric_limits<double>::max();
      default:
        return std::numeric_limits<double>::denorm_min();
    }
  }

  std::mt19937_64 rng_;
};

// Rows from 1 to a few thousand, mostly few: n = 1 and 2 come up often.
std::size_t random_rows(std::uint64_t r) {
  switch (r % 4) {
    case 0:
      return 1 + (r >> 8) % 4;
    case 1:
      return 1 + (r >> 8) % 40;
    case 2:
      return 1 + (r >> 8) % 400;
    default:
      return 1 + (r >> 8) % 3000;
  }
}

TEST(BatchFitTest, RandomBatchesGiveGslsBits) {
  column_maker maker(20240611);
  int mismatches = 0, outputs = 0;
  for (int c = 0; c < 3000; ++c) {
    const std::size_t n = random_rows(maker.draw());
    const int count = 1 + static_cast<int>(maker.draw() % (3 * k_fit_lanes));
    const std::vector<double> y = maker.target(n);
    std::vector<std::vector<double>> x;
    for (int k = 0; k < count; ++k) x.push_back(maker.output(n, y));
    mismatches += count_mismatches("case " + std::to_string(c), x, y);
    outputs += count;
  }
  EXPECT_EQ(mismatches, 0) << "of " << outputs << " outputs";
}

// Long columns: the row count that divides each running mean grows past
// what the short cases reach.
TEST(BatchFitTest, LongColumnsGiveGslsBits) {
  column_maker maker(31);
  const std::size_t n = 300000;
  // Finite kinds of values: standard normal, small integers, near-linear,
  // offset; the specials in some outputs only.
  const int finite_kinds[] = {0, 6, 7, 8};
  const std::vector<double> y = maker.column(n, nullptr, false, 0);
  std::vector<std::vector<double>> x;
  for (int k = 0; k < k_fit_lanes + 3; ++k) {
    x.push_back(maker.column(n, &y, k % 5 == 4, finite_kinds[k % 4]));
  }
  EXPECT_EQ(count_mismatches("long", x, y), 0);
}

// Each batch width on its own, the ones fit_linear_batch does not use for
// full batches included.
template <int K>
int lockstep_mismatches(column_maker& maker, int cases) {
  int mismatches = 0;
  for (int c = 0; c < cases; ++c) {
    const std::size_t n = random_rows(maker.draw());
    const std::vector<double> y = maker.target(n);
    std::vector<std::vector<double>> x;
    for (int k = 0; k < K; ++k) x.push_back(maker.output(n, y));
    linear_fit got[K];
    fit_lockstep<K>(pointers(x).data(), make_fit_target(y.data(), n), got);
    for (int k = 0; k < K; ++k) {
      const std::string d = differences(got[k], gsl_fit(x[k], y));
      if (!d.empty() && ++mismatches <= 3) {
        ADD_FAILURE() << "K " << K << ", case " << c << ", output " << k
                      << ", n " << n << ":" << d;
      }
    }
  }
  return mismatches;
}

TEST(BatchFitTest, EveryBatchWidthGivesGslsBits) {
  column_maker maker(7);
  EXPECT_EQ(lockstep_mismatches<2>(maker, 300), 0);
  EXPECT_EQ(lockstep_mismatches<4>(maker, 300), 0);
  EXPECT_EQ(lockstep_mismatches<8>(maker, 300), 0);
  EXPECT_EQ(lockstep_mismatches<16>(maker, 300), 0);
}

// score_linear_batch gives what the evaluator's fit_outputs gives.
TEST(BatchFitTest, ScoresAreFitOutputsScores) {
  column_maker maker(99);
  int mismatches = 0;
  for (int c = 0; c < 300; ++c) {
    const std::size_t n = random_rows(maker.draw());
    const std::vector<double> y = maker.target(n);
    // A constant target has a zero sum of squares.
    const double tss = gsl_stats_tss(y.data(), 1, n);
    const int count = 1 + static_cast<int>(maker.draw() % (2 * k_fit_lanes));
    std::vector<std::vector<double>> x;
    for (int k = 0; k < count; ++k) x.push_back(maker.output(n, y));
    std::vector<orf_score> got(x.size());
    score_linear_batch(pointers(x).data(), count, make_fit_target(y.data(), n),
                       tss, got.data());
    data_columns data;
    data.target = y.data();
    data.nrows = static_cast<int>(n);
    for (int k = 0; k < count; ++k) {
      const fit_record want = fit_outputs(x[k].data(), data, tss, 0);
      if ((bits(got[k].rsquare) != bits(want.rsquare) ||
           bits(got[k].intercept) != bits(want.intercept) ||
           bits(got[k].slope) != bits(want.slope)) &&
          ++mismatches <= 3) {
        ADD_FAILURE() << "case " << c << ", output " << k << ", n " << n
                      << ": rsquare " << hex(got[k].rsquare) << " instead of "
                      << hex(want.rsquare);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace gepfit
