// The final model's choice from the front: noise does not buy size, an
// exact law wins over any approximation, and a front that beats the target
// gives a model that beats it.

#include "islands/internal/final_choice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "islands/search.h"
#include "islands/search_checks.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

using testing::recorder;
using testing::small_settings;

scored_model member(int size, double error) {
  scored_model m;
  m.size = size;
  m.error = error;
  m.model.rsquare = 1.0 - error;
  m.model.coefficients = {0.0, 1.0};
  return m;
}

TEST(FinalChoiceTest, PicksByTheCriterionFromTheFront) {
  const struct Case {
    const char* name;
    std::vector<scored_model> front;
    int rows;
    double target;
    std::size_t chosen;
  } cases[] = {
      // 1 % noise leaves 1e-4 of the variance; larger models fit a little
      // of the noise and must not be kept for it.
      {"noise buys no size",
       {member(3, 4e-2), member(7, 1.00e-4), member(15, 0.97e-4),
        member(31, 0.93e-4)},
       300,
       0.99999,
       1},
      {"a clear gain buys size",
       {member(3, 4e-2), member(7, 2e-4), member(15, 1e-4)},
       300,
       0.99999,
       2},
      // The law leaves rounding; a larger model's smaller rounding is none
      // of its merit.
      {"the exact law over rounding",
       {member(2, 1e-3), member(5, 3e-30), member(40, 1e-32)},
       300,
       0.99999,
       1},
      {"the exact law over a close approximation",
       {member(4, 1e-9), member(30, 1e-31)},
       300,
       0.99999,
       1},
      // Beating the target, the search's final model still beats it.
      {"only those beating the target",
       {member(5, 2e-5), member(9, 0.9e-5)},
       300,
       0.99999,
       1},
      {"all when none beats it",
       {member(5, 2e-3), member(9, 1.9e-3)},
       300,
       0.99999,
       0},
      {"a tie keeps the smaller",
       {member(5, 1e-25), member(6, 1e-26)},
       50,
       0.99999,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(final_choice(c.front, c.rows, c.target), c.chosen);
  }
}

// A member that blows up near the data is passed over while a bounded one
// is there, even one of a worse fit, unless it meets the target (a law
// keeps its poles) or is three times more accurate than any bounded one.
// With none bounded, all count.
TEST(FinalChoiceTest, PrefersMembersBoundedNearTheData) {
  const std::vector<scored_model> close{member(3, 4e-2), member(7, 2e-4),
                                        member(9, 1e-4)};
  const std::vector<scored_model> far{member(3, 4e-2), member(7, 2e-4),
                                      member(15, 1e-6), member(60, 8e-7)};
  struct choice_case {
    const std::vector<scored_model>& front;
    int rows;
    std::vector<bool> bounded;
    double target;
    std::size_t chosen;
  };
  // On 20,000 rows, those searched tell a member's error fairly.
  const choice_case cases[] = {
      {close, 20000, {true, true, false}, 0.99999, 1},
      {close, 20000, {true, false, false}, 0.99999, 2},
      {close, 20000, {false, false, false}, 0.99999, 2},
      {close, 20000, {}, 0.99999, 2},
      {far, 300, {true, true, false, false}, 0.99999999, 1},
      {far, 300, {true, true, false, false}, 0.99999, 2},
      {far, 300, {true, true, false, true}, 0.99999, 3},
      {far, 300, {true, true, true, true}, 0.99999, 2},
  };
  for (const choice_case& c : cases) {
    EXPECT_EQ(final_choice(c.front, c.rows, c.target, c.bounded), c.chosen)
        << c.front.size() << " members on " << c.rows << " rows, "
        << c.target;
  }
  // On few rows and none left out, those searched are no evidence of a
  // pole's law; rows left out are.
  EXPECT_EQ(final_choice(close, 300, 0.99999, {true, false, false}), 0u);
  const std::vector<validation_score> held{{4e-2, 1e-3}, {3e-4, 1e-5},
                                           {1e-3, 1e-5}};
  EXPECT_EQ(final_choice(close, 300, 0.99999, {true, false, false}, held),
            1u);
  // A law under 10 % noise, q1/(eps r^2), grows past the data's range over
  // the widened box; on the rows left out it is 9.3 times more accurate
  // than a bounded member that leaves out q1, which noise keeps from ten.
  const std::vector<scored_model> noisy{member(0, 1.0), member(5, 0.156),
                                        member(7, 0.0092)};
  const std::vector<validation_score> noisy_held{{1.09, 0.42}, {0.232, 0.119},
                                                 {0.0249, 0.0042}};
  EXPECT_EQ(final_choice(noisy, 300, 0.99999, {true, true, false}, noisy_held),
            2u);
}

TEST(FinalChoiceTest, MoreRowsMakeEachSymbolDearerAndEachGainWorthMore) {
  // The criterion's parts, for random errors, sizes and row counts.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> exponent(-19.0, 0.0);
  std::uniform_int_distribution<int> size(1, 200);
  std::uniform_int_distribution<int> rows(2, 100000);
  for (int k = 0; k < 1000; ++k) {
    const double e = std::pow(10.0, exponent(random));
    const int z = size(random);
    const int n = rows(random);
    SCOPED_TRACE(std::to_string(e) + " " + std::to_string(z) + " " +
                 std::to_string(n));
    EXPECT_NEAR(
        information_criterion(e, z + 1, n) - information_criterion(e, z, n),
        std::log(static_cast<double>(n)), 1e-6 * n);
    EXPECT_NEAR(
        information_criterion(e / 2, z, n) - information_criterion(e, z, n),
        -n * std::log(2.0), 1e-6 * n);
    // Below the floor, nothing changes.
    EXPECT_EQ(information_criterion(e * 1e-30, z, n),
              information_criterion(k_tie_floor, z, n));
  }
}

TEST(FinalChoiceTest, TheSearchKeepsTheLawNotTheNoise) {
  // sin(a) with noise in the last digits of the other input's values: the
  // search's selection takes models that fit some of the noise, the
  // final choice the law. On 19 rows, too few to leave any out, the
  // criterion chooses.
  const testing::table t = testing::make_table(2, 19, [](const double* r) {
    return std::sin(r[0]) + 0.1 * std::sin(1e3 * r[1]);
  });
  int larger = 0;
  for (int seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    search_options s = small_settings();
    s.seed = seed;
    s.max_iter = 40;
    s.polish = 30;
    recorder r;
    const search_result result = run_search(s, t.view(), r);
    ASSERT_EQ(result.best.model.genes.size(), 1u);
    EXPECT_EQ(result.best.model.genes[0].symbols, "Sa");
    if (result.last_improvement.size > result.best.size) ++larger;
  }
  // The fixture is one where the selection overfits.
  EXPECT_GT(larger, 0);
}

TEST(FinalChoiceTest, TheSearchKeepsAnExactLaw) {
  const testing::table t = testing::make_table(
      2, 50, [](const double* r) { return 2.5 * r[0] * r[1] + 1; });
  for (int seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    search_options s = small_settings();
    s.seed = seed;
    s.genes = 2;
    s.head = 3;
    s.max_iter = 300;
    recorder r;
    const search_result result = run_search(s, t.view(), r);
    ASSERT_EQ(result.end, search_end::target_reached);
    EXPECT_GT(result.best.model.rsquare, s.r2_target);
    EXPECT_EQ(result.best.size, 3);  // *ab
    EXPECT_EQ(result.best.size, result.last_improvement.size);
  }
}

}  // namespace
}  // namespace gepfit
