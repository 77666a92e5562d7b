// The product-of-powers fit: the exponents of a law, by weighted least
// squares of the logs through the QR decomposition.
#include "kernels/power_law.h"

#include <gsl/gsl_multifit.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kernels/monomials.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

using testing::k_exponents;
using testing::monomial_table;
using testing::table;

// GSL's weighted least squares of log|y| on the log|x| and a constant,
// each row weighted by y^2: the exponents, or none when GSL fails.
std::vector<double> gsl_exponents(const table& t) {
  const std::size_t n = t.target.size();
  const std::size_t p = t.columns.size() + 1;
  gsl_matrix* x = gsl_matrix_alloc(n, p);
  gsl_vector* w = gsl_vector_alloc(n);
  gsl_vector* y = gsl_vector_alloc(n);
  gsl_vector* c = gsl_vector_alloc(p);
  gsl_matrix* cov = gsl_matrix_alloc(p, p);
  gsl_multifit_linear_workspace* work = gsl_multifit_linear_alloc(n, p);
  for (std::size_t i = 0; i < n; ++i) {
    gsl_matrix_set(x, i, 0, 1.0);
    for (std::size_t k = 1; k < p; ++k) {
      gsl_matrix_set(x, i, k, std::log(std::fabs(t.columns[k - 1][i])));
    }
    gsl_vector_set(w, i, t.target[i] * t.target[i]);
    gsl_vector_set(y, i, std::log(std::fabs(t.target[i])));
  }
  double chisq = 0.0;
  std::vector<double> e;
  if (gsl_multifit_wlinear(x, w, y, c, cov, &chisq, work) == 0) {
    for (std::size_t k = 1; k < p; ++k) e.push_back(gsl_vector_get(c, k));
  }
  gsl_multifit_linear_free(work);
  gsl_matrix_free(cov);
  gsl_vector_free(c);
  gsl_vector_free(y);
  gsl_vector_free(w);
  gsl_matrix_free(x);
  return e;
}

TEST(PowerLawTest, NearestSimpleExponents) {
  const struct {
    double e;
    simple_exponent want;
  } cases[] = {{0.49, {1, 2}},    {0.34, {1, 3}},   {-0.66, {-2, 3}},
               {1.02, {1, 1}},    {2.0, {2, 1}},    {0.04, {0, 1}},
               {1.5, {3, 2}},     {-4.98, {-5, 1}}, {0.5 + 1e-9, {1, 2}},
               {-0.3334, {-1, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.e);
    EXPECT_EQ(nearest_simple_exponent(c.e), c.want);
  }
}

TEST(PowerLawTest, FindsNothingWhereTheTargetChangesSign) {
  const table t = testing::make_table(
      2, 60, [](const double* r) { return r[0] * r[1] * r[1]; });
  EXPECT_FALSE(fit_power_law(t.view()).found);
}

TEST(PowerLawTest, SkipsRowsWithZerosAndTooFewRows) {
  std::mt19937 rng(7);
  table t = monomial_table({{2, 1}, {-1, 1}}, 3.0, 40, rng);
  t.columns[0][3] = 0.0;  // a row no logarithm reads
  t.target[5] = 0.0;
  t.target[6] = std::nan("");
  const power_law law = fit_power_law(t.view());
  ASSERT_TRUE(law.found);
  EXPECT_EQ(law.snapped[0], (simple_exponent{2, 1}));
  EXPECT_EQ(law.snapped[1], (simple_exponent{-1, 1}));
  const table few = monomial_table({{1, 1}, {1, 1}}, 1.0, 4, rng);
  EXPECT_FALSE(fit_power_law(few.view()).found);
}

// Additive noise of 1 % of the target's spread on a law with a wide range
// of values: small targets turn negative, a few of them or, for the
// widest ranges, a fifth, yet the exponents come out. An input that never
// varies gets exponent 0.
TEST(PowerLawTest, RecoversExponentsUnderNoiseThatFlipsSmallTargets) {
  const struct {
    const char* name;
    std::vector<simple_exponent> e;
    double scale;
    bool many;  // over a tenth of the rows flipped
  } cases[] = {
      {"a few flipped", {{2, 1}, {2, 1}, {-1, 1}, {-3, 1}}, 1.0 / 19, false},
      // -m q^4 / (8 eps^2 h^2 n^2), the energy of a hydrogen level.
      {"a fifth flipped",
       {{1, 1}, {4, 1}, {-2, 1}, {-2, 1}, {-2, 1}},
       -1.0 / 8,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(5);
    table t = monomial_table(c.e, c.scale, 300, rng, 1.0, 5.0);
    double mean = 0.0, sq = 0.0;
    for (const double y : t.target) mean += y / t.nrows();
    for (const double y : t.target) sq += (y - mean) * (y - mean) / t.nrows();
    std::normal_distribution<double> noise(0.0, 0.01 * std::sqrt(sq));
    int flipped = 0;
    for (double& y : t.target) {
      const bool was = y > 0.0;
      y += noise(rng);
      flipped += (y > 0.0) != was;
    }
    EXPECT_GT(flipped, 0);  // the case this test is about
    EXPECT_EQ(flipped * 10 > t.nrows(), c.many) << flipped;
    t.terminals.push_back('z');
    t.columns.emplace_back(static_cast<std::size_t>(t.nrows()), 2.5);
    const power_law law = fit_power_law(t.view());
    ASSERT_TRUE(law.found);
    for (std::size_t j = 0; j < c.e.size(); ++j) {
      EXPECT_EQ(law.snapped[j], c.e[j]) << "input " << j;
      // Weighted as a fit of y is, the noise of small targets moves no
      // exponent far.
      EXPECT_NEAR(law.exponents[j], c.e[j].value(), 0.02) << "input " << j;
    }
    EXPECT_EQ(law.exponents[c.e.size()], 0.0);
  }
}

// Noisy monomials of one to six inputs, whose errors grow with y: the
// exponents are GSL's weighted least squares to rounding.
TEST(PowerLawTest, ExponentsAreTheWeightedLeastSquaresOnes) {
  std::mt19937 rng(404);
  std::uniform_int_distribution<int> nvars_draw(1, 6);
  std::uniform_int_distribution<std::size_t> pick(0, k_exponents.size() - 1);
  std::normal_distribution<double> noise(0.0, 0.05);
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    std::vector<simple_exponent> e;
    const int nvars = nvars_draw(rng);
    for (int k = 0; k < nvars; ++k) e.push_back(k_exponents[pick(rng)]);
    table t = monomial_table(e, 0.3 + trial, 50 + trial * 7, rng);
    for (double& y : t.target) y *= std::exp(noise(rng));
    const power_law law = fit_power_law(t.view());
    const std::vector<double> want = gsl_exponents(t);
    ASSERT_TRUE(law.found);
    ASSERT_EQ(want.size(), e.size());
    for (int k = 0; k < nvars; ++k) {
      EXPECT_NEAR(law.exponents[k], want[k], 1e-10) << "input " << k;
    }
  }
}

// An input whose log the others' logs make up (a multiple of one, a power
// of one, a product of two) gets exponent 0, and the others the law's.
TEST(PowerLawTest, AnInputTheOthersMakeUpGetsExponentZero) {
  const struct Case {
    const char* name;
    double (*made)(double a, double b);
    std::vector<double> want;  // of a, b, the made input
  } cases[] = {
      {"three times a", [](double a, double) { return 3 * a; }, {2, -1, 0}},
      {"a squared", [](double a, double) { return a * a; }, {2, -1, 0}},
      {"a over b", [](double a, double b) { return a / b; }, {2, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(9);
    table t = monomial_table({{2, 1}, {-1, 1}}, 1.5, 60, rng);
    t.terminals.push_back('c');
    t.columns.emplace_back();
    for (int i = 0; i < t.nrows(); ++i) {
      t.columns[2].push_back(c.made(t.columns[0][i], t.columns[1][i]));
    }
    const power_law law = fit_power_law(t.view());
    ASSERT_TRUE(law.found);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(law.exponents[k], c.want[k], 1e-9) << "input " << k;
    }
    EXPECT_EQ(law.exponents[2], 0.0);
  }
}

// The weights are relative: a law of targets near the range's ends, whose
// squares would overflow or vanish, has the exponents of the same law at
// ordinary sizes.
TEST(PowerLawTest, TargetsOfAnySizeGiveTheSameExponents) {
  std::mt19937 rng(21);
  std::normal_distribution<double> noise(0.0, 0.05);
  table t = monomial_table({{1, 2}, {-2, 1}, {3, 1}}, 1.0, 80, rng);
  for (double& y : t.target) y *= std::exp(noise(rng));
  const power_law want = fit_power_law(t.view());
  ASSERT_TRUE(want.found);
  for (const double scale : {1e-200, 1e-160, 1e160, 1e200}) {
    SCOPED_TRACE(scale);
    table scaled = t;
    for (double& y : scaled.target) y *= scale;
    const power_law got = fit_power_law(scaled.view());
    ASSERT_TRUE(got.found);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(got.exponents[k], want.exponents[k], 1e-12) << k;
    }
  }
}

}  // namespace
}  // namespace gepfit
