// The two fits of the solver family side by side: on random nearly
// collinear columns they leave out the same columns and agree to rounding;
// each leaves residuals orthogonal to the columns it keeps; each says why
// a fit failed; and the ranking fit follows the QR fit's threshold.
#include "kernels/least_squares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "kernels/gram_fit.h"
#include "kernels/linear_fits.h"
#include "kernels/qr_fit.h"
#include "support/bits.h"

namespace gepfit {
namespace {

using testing::bits;
using testing::columns;
using testing::random_coefficient;

// One fit's result, with what the fit says of it.
struct outcome {
  double error;
  std::vector<double> coefficients;
  std::vector<double> residuals;
  std::vector<bool> kept;
  int rank;
  fit_info info;
  bool handed_over = false;
};

enum class which { qr, gram };

outcome run(which path,
            const columns& x,
            const std::vector<double>& y,
            double threshold = k_rank_threshold) {
  const int n = static_cast<int>(y.size());
  const int g = static_cast<int>(x.size());
  const combination_target target = make_combination_target(y.data(), n);
  std::vector<const double*> pointers;
  for (const auto& column : x) pointers.push_back(column.data());
  gram_fit fits(g, n);
  fits.qr().set_threshold(threshold);
  outcome o;
  o.coefficients.assign(g + 1, 12345.0);
  double* c = o.coefficients.data();
  if (path == which::qr) {
    o.error = fits.qr().fit(pointers.data(), g, target, c);
    for (int j = 0; j < g; ++j) o.kept.push_back(fits.qr().kept(j));
    o.rank = fits.qr().rank();
    o.info = fits.qr().info();
  } else {
    o.error = fits.fit(pointers.data(), g, target, c);
    for (int j = 0; j < g; ++j) o.kept.push_back(fits.kept(j));
    o.rank = fits.rank();
    o.info = fits.info();
    o.handed_over = fits.handed_over();
  }
  o.residuals.assign(fits.residuals(), fits.residuals() + n);
  return o;
}

double norm(const std::vector<double>& v) {
  long double s = 0;
  for (double x : v) s += static_cast<long double>(x) * x;
  return static_cast<double>(std::sqrt(s));
}

std::vector<double> centred(const std::vector<double>& v) {
  long double mean = 0;
  for (double x : v) mean += x;
  mean /= v.size();
  std::vector<double> c;
  for (double x : v) c.push_back(static_cast<double>(x - mean));
  return c;
}

// The sizes of the sum a model adds up: the centred target and each term.
double term_sizes(const outcome& o,
                  const columns& x,
                  const std::vector<double>& y) {
  double size = norm(centred(y));
  for (std::size_t j = 0; j < x.size(); ++j) {
    size += std::fabs(o.coefficients[j + 1]) * norm(centred(x[j]));
  }
  return size;
}

// Columns that are each other's combinations up to a part of their own of
// a size from 1e-14 to 1e-1 of theirs, drawn on a log scale, so that some
// are far apart, some as close as the rank threshold, some copies but for
// rounding; now and then an exact copy or multiple.
columns near_collinear(int g, int n, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  columns x(g);
  for (int i = 0; i < n; ++i) x[0].push_back(3.0 + u(rng));
  for (int j = 1; j < g; ++j) {
    const int from = static_cast<int>(rng() % j);
    const double scale = random_coefficient(rng);
    const int kind = static_cast<int>(rng() % 8);
    const double own =
        kind == 0 ? 0.0 : std::pow(10.0, -1.0 - 13.0 * (u(rng) + 1) / 2);
    const double mix = kind == 1 ? 0.0 : u(rng);
    const int other = static_cast<int>(rng() % j);
    for (int i = 0; i < n; ++i) {
      x[j].push_back(scale * x[from][i] + mix * x[other][i] +
                     own * u(rng) * std::fabs(x[from][i]));
    }
  }
  return x;
}

std::vector<double> noisy_target(const columns& x,
                                 double noise,
                                 std::mt19937_64& rng) {
  std::normal_distribution<double> e(0.0, noise);
  std::vector<double> y;
  for (std::size_t i = 0; i < x.front().size(); ++i) {
    double v = 0.7;
    for (std::size_t j = 0; j < x.size(); ++j) {
      v += (j % 2 ? 1.3 : -0.6) * x[j][i];
    }
    y.push_back(noise > 0 ? v + e(rng) : v);
  }
  return y;
}

TEST(LeastSquaresTest, NearlyCollinearColumnsGetTheSameRankFromBothFits) {
  std::mt19937_64 rng(2718);
  int decided = 0, left_out_by_gram = 0, handed_over = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const int g = 2 + static_cast<int>(rng() % 7);
    const int n = 30 + static_cast<int>(rng() % 1500);
    SCOPED_TRACE("trial " + std::to_string(trial) + ": " + std::to_string(g) +
                 " columns, " + std::to_string(n) + " rows");
    const columns x = near_collinear(g, n, rng);
    const std::vector<double> y =
        noisy_target(x, trial % 3 == 0 ? 0.0 : 0.1, rng);
    const outcome want = run(which::qr, x, y);
    const outcome got = run(which::gram, x, y);
    ASSERT_EQ(want.info, fit_info::success);
    EXPECT_EQ(got.info, want.info);
    EXPECT_EQ(got.rank, want.rank);
    EXPECT_EQ(got.kept, want.kept);
    if (got.handed_over) {
      ++handed_over;
      EXPECT_EQ(bits(got.error), bits(want.error));
      continue;
    }
    ++decided;
    left_out_by_gram += got.rank < g;
    EXPECT_NEAR(got.error, want.error, 1e-8 * want.error + 1e-20);
    const double size = term_sizes(want, x, y);
    for (int j = 0; j < g; ++j) {
      const double column = norm(centred(x[j]));
      EXPECT_NEAR(got.coefficients[j + 1] * column,
                  want.coefficients[j + 1] * column, 1e-8 * size)
          << "column " << j;
    }
  }
  // Each way the ranking fit can go, taken many times.
  EXPECT_GT(decided, 50);
  EXPECT_GT(left_out_by_gram, 20);
  EXPECT_GT(handed_over, 50);
}

// X^T r = 0 and the residuals sum to 0, but for rounding that grows with
// the sizes of the terms the fit adds up, whichever fit.
TEST(LeastSquaresTest, ResidualsAreOrthogonalToTheKeptColumns) {
  for (const which path : {which::qr, which::gram}) {
    SCOPED_TRACE(path == which::qr ? "QR fit" : "Gram fit");
    std::mt19937_64 rng(1414);
    for (int trial = 0; trial < 200; ++trial) {
      const int g = 1 + static_cast<int>(rng() % 10);
      const int n = g + 5 + static_cast<int>(rng() % 600);
      SCOPED_TRACE("trial " + std::to_string(trial));
      const columns x = trial % 2 ? near_collinear(g, n, rng)
                                  : testing::random_columns(g, n, rng);
      const std::vector<double> y = noisy_target(x, 0.5, rng);
      const outcome o = run(path, x, y);
      ASSERT_EQ(o.info, fit_info::success);
      const double size = term_sizes(o, x, y);
      long double sum = 0;
      for (double r : o.residuals) sum += r;
      EXPECT_LE(std::fabs(static_cast<double>(sum)),
                1e-12 * size * std::sqrt(n));
      for (int j = 0; j < g; ++j) {
        if (!o.kept[j]) continue;
        const std::vector<double> xc = centred(x[j]);
        long double dot = 0;
        for (int i = 0; i < n; ++i) {
          dot += static_cast<long double>(xc[i]) * o.residuals[i];
        }
        EXPECT_LE(std::fabs(static_cast<double>(dot)), 1e-12 * norm(xc) * size)
            << "column " << j;
      }
    }
  }
}

TEST(LeastSquaresTest, SaysWhyAFitFailed) {
  const double inf = std::numeric_limits<double>::infinity();
  std::mt19937_64 rng(3);
  const columns x = testing::random_columns(3, 40, rng);
  const std::vector<double> y = noisy_target(x, 0.1, rng);
  columns broken = x;
  broken[1][17] = inf;
  const struct Case {
    const char* name;
    columns x;
    std::vector<double> y;
    fit_info info;
    int rank;
  } cases[] = {
      {"a fit", x, y, fit_info::success, 3},
      {"an infinity in a column", broken, y, fit_info::not_finite_column, 0},
      {"a target without spread", x, std::vector<double>(40, 2.5),
       fit_info::not_finite_fit, 0},
  };
  for (const Case& c : cases) {
    for (const which path : {which::qr, which::gram}) {
      SCOPED_TRACE(std::string(c.name) +
                   (path == which::qr ? ", QR fit" : ", Gram fit"));
      const outcome o = run(path, c.x, c.y);
      EXPECT_EQ(o.info, c.info);
      EXPECT_EQ(o.rank, c.rank);
      EXPECT_EQ(std::isnan(o.error), c.info != fit_info::success);
    }
  }
}

// A column 3e-4 of its size from another, which the normal equations tell
// apart well: kept at the default threshold, left out at 1e-3 by both
// fits, the ranking one following the QR fit's.
TEST(LeastSquaresTest, BothFitsFollowTheRankThreshold) {
  std::mt19937_64 rng(17);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  columns x(3);
  for (int i = 0; i < 500; ++i) {
    x[0].push_back(u(rng));
    x[1].push_back(u(rng));
    x[2].push_back(x[0][i] + 3e-4 * u(rng));
  }
  const std::vector<double> y = noisy_target(x, 0.1, rng);
  for (const double threshold : {k_rank_threshold, 1e-3}) {
    SCOPED_TRACE(threshold);
    const int want = threshold < 3e-4 ? 3 : 2;
    const outcome qr = run(which::qr, x, y, threshold);
    const outcome gram = run(which::gram, x, y, threshold);
    EXPECT_EQ(qr.rank, want);
    EXPECT_EQ(gram.rank, want);
    EXPECT_EQ(gram.kept, qr.kept);
    EXPECT_NEAR(gram.error, qr.error, 1e-9 * qr.error);
  }
}

}  // namespace
}  // namespace gepfit
