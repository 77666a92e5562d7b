#include "islands/internal/constant_snap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "kernels/simple_values.h"
#include "islands/search.h"
#include "islands/search_checks.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

using testing::table;
constexpr double k_pi = std::numbers::pi;

TEST(SimpleValuesTest, OffersTheSimpleNumbersNearAValue) {
  const struct {
    double v;
    double want;  // among the values offered
  } cases[] = {{0.4999999999, 0.5},        {3.14159265, k_pi},
               {-0.6666667, -2.0 / 3},     {0.0795775, 1 / (4 * k_pi)},
               {2.00000001, 2.0},          {0.7853981, k_pi / 4},
               {12.0000003, 12.0},         {-0.125000001, -0.125},
               {-9.8696044, -k_pi * k_pi}, {0.0506606, 1 / (2 * k_pi * k_pi)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    const std::vector<double> values = simple_values_near(c.v);
    ASSERT_FALSE(values.empty());
    EXPECT_NE(std::find(values.begin(), values.end(), c.want), values.end());
    for (const double v : values) {
      EXPECT_LE(std::fabs(v - c.v), k_simple_reach * std::fabs(c.v));
    }
  }
  // The simplest first: 16/5 before pi.
  EXPECT_EQ(simple_values_near(3.14159265)[0], 3.2);
  EXPECT_TRUE(simple_values_near(0.0).empty());
  EXPECT_TRUE(simple_values_near(std::nan("")).empty());
  EXPECT_TRUE(simple_values_near(INFINITY).empty());
}

// n^(1/n): 1.0192 for 300 rows, 1.00092 for 10000.
TEST(SnapKeepsErrorTest, AcceptsByTheBayesianInformationCriterion) {
  const struct {
    double snapped, error;
    int nrows;
    bool keeps;
  } cases[] = {{1e-31, 1e-20, 300, true},      {1e-29, 1e-31, 300, true},
               {1e-20, 1e-31, 300, false},     {1.019e-4, 1e-4, 300, true},
               {1.02e-4, 1e-4, 300, false},    {1.0009e-4, 1e-4, 10000, true},
               {1.001e-4, 1e-4, 10000, false}, {NAN, 1e-4, 300, false},
               {0.0, 0.0, 300, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.snapped) + " after " +
                 std::to_string(c.error));
    EXPECT_EQ(snap_keeps_error(c.snapped, c.error, c.nrows), c.keeps);
  }
}

table law_table() {
  return testing::make_table(2, 90, [](const double* r) {
    return 0.5 * std::pow(std::fabs(r[0]), 2.5) + k_pi * r[1];
  });
}

// y = 0.5 |a|^2.5 + pi b as the search might find it, a little off.
scored_model near_law(double exponent, double half, double pi, double c0) {
  scored_model m;
  m.model.genes = {{"^a?", {exponent}}, {"b", {}}};
  m.model.coefficients = {c0, half, pi};
  m.size = 4;
  return m;
}

TEST(ConstantSnapTest, SnapsNumbersToTheLawWithoutRaisingTheError) {
  const table t = law_table();
  const search_options s;
  scored_model m = near_law(2.4999999999, 0.4999999999, 3.14159265, 1e-16);
  const double before = testing::error_of_model(m.model, s, t);
  EXPECT_EQ(snap_constants(m, t.view(), s), 4);
  EXPECT_EQ(m.model.genes[0].constants[0], 2.5);
  EXPECT_EQ(m.model.coefficients[0], 0.0);
  EXPECT_EQ(m.model.coefficients[1], 0.5);
  EXPECT_EQ(m.model.coefficients[2], k_pi);
  EXPECT_LE(m.error, before);
  // The error and R-square are those of the model as saved, evaluated
  // the way gepkey applies it.
  EXPECT_EQ(m.error, testing::error_of_model(m.model, s, t));
  EXPECT_EQ(m.model.rsquare, 1.0 - m.error);
}

// Numbers that are not the simple values near them stay, every bit: a
// snap would raise the error. So does a model that is no law.
TEST(ConstantSnapTest, LeavesNumbersWhoseSnapWouldRaiseTheError) {
  const table t = testing::make_table(2, 90, [](const double* r) {
    return 0.503 * std::pow(std::fabs(r[0]), 2.51) + 3.1416 * r[1];
  });
  const search_options s;
  const struct {
    const char* name;
    scored_model m;
  } cases[] = {
      {"close to simple values", near_law(2.51, 0.503, 3.1416, 0.0)},
      {"no law", near_law(1.7, 0.4999999, 3.14159, 0.25)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scored_model m = c.m;
    m.error = 0.125;
    m.model.rsquare = 0.875;
    EXPECT_EQ(snap_constants(m, t.view(), s), 0);
    scored_model kept = c.m;
    kept.error = 0.125;
    kept.model.rsquare = 0.875;
    EXPECT_EQ(testing::describe(m), testing::describe(kept));
    EXPECT_EQ(m.error, 0.125);
  }
}

// On large data the numbers are tried on some of the rows and the result
// checked on all: it is what trying them on all rows gives, whether the
// rows tried tell the truth or not.
TEST(ConstantSnapTest, OnSomeRowsSnapsAsOnEveryRow) {
  constexpr int k_tried = 200;
  const auto law_with = [](double pi_off_sample) {
    return testing::make_table(2, 2000, [pi_off_sample](const double* r) {
      static int row = 0;
      const double pi = row++ % 2000 < k_tried ? k_pi : pi_off_sample;
      return 0.5 * std::pow(std::fabs(r[0]), 2.5) + pi * r[1];
    });
  };
  const struct {
    const char* name;
    table t;
    scored_model m;
  } cases[] = {
      {"a law", law_with(k_pi),
       near_law(2.4999999999, 0.4999999999, 3.14159265, 1e-6)},
      // pi on the rows tried, 3.15 on the others: a snap to pi that those
      // rows accept is refused on all.
      {"rows tried that mislead", law_with(3.15),
       near_law(2.4999999999, 0.4999999999, 3.149, 0.0)},
      {"no law", law_with(k_pi), near_law(1.7, 0.4999999, 3.14159, 0.25)},
  };
  const search_options s;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scored_model whole = c.m;
    whole.error = testing::error_of_model(whole.model, s, c.t);
    whole.model.rsquare = 1.0 - whole.error;
    scored_model tried = whole;
    const int on_all = snap_constants(whole, c.t.view(), s);
    data_columns some = c.t.view();
    some.nrows = k_tried;
    EXPECT_EQ(snap_constants(tried, some, c.t.view(), s), on_all);
    EXPECT_EQ(testing::describe(tried), testing::describe(whole));
    EXPECT_EQ(tried.error, whole.error);
    const double error = testing::error_of_model(tried.model, s, c.t);
    EXPECT_NEAR(tried.error, error, 1e-12 * error);
  }
}

// A search's result is snapped before it is returned: the best and the
// front's members are rescored as they stand, and the front stays
// ordered.
TEST(ConstantSnapTest, SnapsAResultAndKeepsItsFrontInOrder) {
  const table t = testing::make_table(
      1, 80, [](const double* r) { return 0.5 * r[0] * r[0] + 1.0 / 3.0; });
  for (const int threads : {1, 2, 4}) {
    SCOPED_TRACE(threads);
    search_options s = testing::small_settings();
    s.threads = threads;
    testing::recorder r;
    const search_result result = run_search(s, t.view(), r);
    EXPECT_EQ(result.best.error,
              testing::error_of_model(result.best.model, s, t));
    for (std::size_t k = 0; k < result.front.size(); ++k) {
      const scored_model& m = result.front[k];
      if (m.error <= 1e-3) {
        EXPECT_EQ(m.error, testing::error_of_model(m.model, s, t));
      }
      if (k > 0) {
        EXPECT_LT(testing::error_of(m), testing::error_of(result.front[k - 1]));
      }
    }
  }
}

}  // namespace
}  // namespace gepfit
