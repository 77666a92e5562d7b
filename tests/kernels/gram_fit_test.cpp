// The ranking fit by the Gram matrix: the QR fit's result up to rounding on
// well-conditioned problems, an exact fit as exact, and the QR fit's own
// bits where the columns are nearly dependent.
#include "kernels/gram_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "kernels/linear_fits.h"
#include "support/bits.h"

namespace gepfit {
namespace {

using testing::all_of;
using testing::bits;
using testing::columns;
using testing::random_coefficient;
using testing::random_columns;
using testing::target_of;

struct gram_result {
  double error;
  std::vector<double> coefficients;
  std::vector<double> residuals;
  int rank;
  bool handed_over;
};

// The Gram fit, or with `exact` the QR fit beside it.
gram_result run(const columns& x, const std::vector<double>& y, bool exact) {
  const int n = static_cast<int>(y.size());
  const int g = static_cast<int>(x.size());
  const combination_target target = make_combination_target(y.data(), n);
  std::vector<const double*> pointers;
  for (const auto& column : x) pointers.push_back(column.data());
  gram_fit fit(g, n);
  gram_result r;
  r.coefficients.assign(x.size() + 1, 12345.0);
  double* c = r.coefficients.data();
  r.error = exact ? fit.qr().fit(pointers.data(), g, target, c)
                  : fit.fit(pointers.data(), g, target, c);
  r.residuals.assign(fit.residuals(), fit.residuals() + n);
  r.rank = exact ? fit.qr().rank() : fit.rank();
  r.handed_over = !exact && fit.handed_over();
  return r;
}

gram_result gram(const columns& x, const std::vector<double>& y) {
  return run(x, y, false);
}
gram_result qr(const columns& x, const std::vector<double>& y) {
  return run(x, y, true);
}

TEST(GramFitTest, AgreesWithTheQrFitOnRandomProblems) {
  // Noisy and exact targets, one to eight columns, short and long.
  std::mt19937_64 rng(101);
  const struct {
    int g, n;
    double noise;
  } table[] = {{1, 50, 0.1},  {3, 300, 0.5},  {6, 1000, 0.01},
               {8, 777, 1.0}, {4, 2048, 0.0}, {6, 5000, 0.0}};
  for (const auto& c : table) {
    for (int trial = 0; trial < 20; ++trial) {
      SCOPED_TRACE(std::to_string(c.g) + " columns, " + std::to_string(c.n) +
                   " rows, trial " + std::to_string(trial));
      const columns x = random_columns(c.g, c.n, rng);
      std::vector<double> coefficients;
      for (int j = 0; j <= c.g; ++j)
        coefficients.push_back(random_coefficient(rng));
      const std::vector<double> y =
          target_of(x, coefficients, all_of(c.g), c.noise, rng);
      const gram_result got = gram(x, y);
      const gram_result want = qr(x, y);
      if (c.noise == 0.0) {
        // Exact data stay exact: nothing but rounding is left.
        EXPECT_LT(got.error, 1e-26);
      } else {
        EXPECT_NEAR(got.error, want.error, 1e-12 * want.error);
      }
      for (int j = 0; j <= c.g; ++j) {
        EXPECT_NEAR(got.coefficients[j], want.coefficients[j],
                    1e-9 * (1 + std::fabs(want.coefficients[j])))
            << "coefficient " << j;
      }
    }
  }
}

TEST(GramFitTest, AnExactFitOfRelatedColumnsStaysExact) {
  // x1 = x0 + scale * own: condition numbers up to a few thousand, which
  // the normal equations square; the refinement gives the digits back, so
  // that an exact law still leaves nothing but rounding.
  std::mt19937_64 rng(113);
  for (const double scale : {1e-1, 1e-2, 3e-3}) {
    for (int trial = 0; trial < 10; ++trial) {
      SCOPED_TRACE(std::to_string(scale) + ", trial " + std::to_string(trial));
      columns x = random_columns(3, 1000, rng);
      std::uniform_real_distribution<double> u(-1, 1);
      for (int i = 0; i < 1000; ++i) x[1][i] = x[0][i] + scale * u(rng);
      const std::vector<double> y =
          target_of(x, {0.3, 1.7, -2.9, 0.4}, all_of(3), 0.0, rng);
      EXPECT_LT(gram(x, y).error, 1e-26);
    }
  }
}

TEST(GramFitTest, NearlyDependentColumnsGetTheQrFitsBits) {
  // x2 = x0 + x1 + tiny * own keeps about (tiny / 4)^2 of its squared size
  // apart from x0 and x1: between 1e-13 and 1e-8, past the normal
  // equations' reach, where the QR fit decides.
  std::mt19937_64 rng(103);
  for (const double tiny : {2e-4, 1e-4, 1e-5, 2e-6}) {
    SCOPED_TRACE(tiny);
    columns x = random_columns(3, 400, rng);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < 400; ++i) x[2][i] = x[0][i] + x[1][i] + tiny * u(rng);
    const std::vector<double> y =
        target_of(x, {1.0, 2.0, -1.0, 0.5}, all_of(3), 0.01, rng);
    const gram_result got = gram(x, y);
    const gram_result want = qr(x, y);
    EXPECT_EQ(bits(got.error), bits(want.error));
    for (int j = 0; j <= 3; ++j) {
      EXPECT_EQ(bits(got.coefficients[j]), bits(want.coefficients[j])) << j;
    }
  }
}

// Two columns 2e-7 of their size apart, whose difference the target is
// made of: the QR fit keeps both and fits the target exactly, and so must
// the ranking, or what is ranked is not what is reported. (The Cholesky
// pivot of the second, about 1e-14 of its squared size, is below what the
// normal equations can tell from 0.)
TEST(GramFitTest, ColumnsAFewTimesTheRankThresholdApartAreBothKept) {
  const int n = 1000;
  columns x(2);
  std::vector<double> y;
  for (int i = 0; i < n; ++i) {
    const double t = i / 100.0;
    x[0].push_back(t);
    x[1].push_back(t + 2e-7 * std::sin(7 * t));
    y.push_back(3 + 5 * std::sin(7 * t));
  }
  const gram_result want = qr(x, y);
  ASSERT_LT(want.error, 1e-12);
  ASSERT_EQ(want.rank, 2);
  const gram_result got = gram(x, y);
  EXPECT_EQ(got.rank, 2);
  EXPECT_EQ(bits(got.error), bits(want.error));
  for (int j = 0; j <= 2; ++j) {
    EXPECT_EQ(bits(got.coefficients[j]), bits(want.coefficients[j])) << j;
  }
}

TEST(GramFitTest, AColumnTheOthersMakeUpGetsZero) {
  // A gene computed twice, or a multiple of another: left out, and the fit
  // is the one without it.
  std::mt19937_64 rng(107);
  for (int trial = 0; trial < 20; ++trial) {
    columns x = random_columns(3, 500, rng);
    const std::vector<double> y =
        target_of(x, {0.5, 1.5, -2.0, 3.0}, all_of(3), 0.1, rng);
    columns with = x;
    with.push_back(x[1]);
    with.push_back(x[0]);
    for (double& v : with.back()) v *= -3.0;
    const gram_result got = gram(with, y);
    const gram_result without = gram(x, y);
    EXPECT_EQ(got.coefficients[4], 0.0);
    EXPECT_EQ(got.coefficients[5], 0.0);
    EXPECT_NEAR(got.error, without.error, 1e-12 * without.error);
  }
}

TEST(GramFitTest, NonFiniteValuesGiveNanAndTheResidualsAreTheModels) {
  std::mt19937_64 rng(109);
  columns x = random_columns(2, 64, rng);
  const std::vector<double> y =
      target_of(x, {1.0, 2.0, 3.0}, all_of(2), 0.1, rng);
  const gram_result fitted = gram(x, y);
  // The residuals of the model as a model is evaluated: c0, then each term.
  for (int i = 0; i < 64; ++i) {
    double model = fitted.coefficients[0];
    model = model + fitted.coefficients[1] * x[0][i];
    model = model + fitted.coefficients[2] * x[1][i];
    EXPECT_EQ(bits(fitted.residuals[i]), bits(y[i] - model)) << i;
  }
  x[1][17] = std::numeric_limits<double>::infinity();
  const gram_result broken = gram(x, y);
  EXPECT_TRUE(std::isnan(broken.error));
  for (double c : broken.coefficients) EXPECT_EQ(c, 0.0);
}

}  // namespace
}  // namespace gepfit
