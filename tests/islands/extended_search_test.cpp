#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "islands/search.h"
#include "islands/search_checks.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

using testing::check_run;
using testing::describe;
using testing::recorder;
using testing::small_settings;
using testing::table;

TEST(ExtendedSearchTest, OneSeedGivesOneResultWhateverTheThreads) {
  const table t = testing::make_table(2, 60, [](const double* r) {
    return r[0] * r[0] * r[1] - std::sin(r[1]) + 0.5 * std::exp(r[0] / 3);
  });
  const data_columns data = t.view();
  std::string first;
  for (const int threads : {1, 2, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    search_options s = small_settings();
    s.r2_target = 1.0;  // never beaten: every pass runs its generations
    s.threads = threads;
    recorder r;
    const search_result result = run_search(s, data, r);
    EXPECT_EQ(result.end, search_end::generation_limit);
    check_run(result, r, s, t);
    const std::string text = describe(result, r);
    if (first.empty()) first = text;
    EXPECT_EQ(text, first);
  }
}

TEST(ExtendedSearchTest, SolvesSmallNoiseFreeProblems) {
  const struct Case {
    const char* name;
    int nvars;
    std::function<double(const double*)> f;
  } cases[] = {
      {"2.5ab + 1", 2, [](const double* r) { return 2.5 * r[0] * r[1] + 1; }},
      {"a*a + a", 1, [](const double* r) { return r[0] * r[0] + r[0]; }},
      // Takes some generations: no random chromosome of this size holds it.
      {"a^3 - 2a + 1", 1,
       [](const double* r) { return r[0] * r[0] * r[0] - 2 * r[0] + 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const table t = testing::make_table(c.nvars, 50, c.f);
    search_options s = small_settings();
    s.genes = 2;
    s.head = 3;
    s.islands = 2;
    s.popsize = 20;
    s.max_iter = 300;
    s.npass = 1;
    recorder r;
    const search_result result = run_search(s, t.view(), r);
    EXPECT_EQ(result.end, search_end::target_reached);
    EXPECT_GT(result.best.model.rsquare, s.r2_target);
    check_run(result, r, s, t);
  }
}

TEST(ExtendedSearchTest, APassThatStopsImprovingEnds) {
  // Noise no formula follows: the best soon stops improving.
  const table t = testing::make_table(
      1, 60, [](const double* r) { return std::sin(1e4 * r[0]); });
  search_options s = small_settings();
  s.r2_target = 1.0;
  s.max_iter = 100000;
  s.patience = 30;
  recorder r;
  const search_result result = run_search(s, t.view(), r);
  EXPECT_EQ(result.end, search_end::stagnated);
  // Each pass ends within a migration interval of going `patience`
  // generations without improving the best: the pass that found it, and
  // the other one, if it came after.
  // The last improvement's generation: the final model, chosen on rows
  // left out of the search, may be an older one.
  const long improved = result.last_improvement.generation;
  EXPECT_GE(result.generations, improved + s.patience);
  EXPECT_LE(result.generations,
            improved + 2 * (s.patience + s.migration_interval));
  check_run(result, r, s, t);
}

TEST(ExtendedSearchTest, EveryRunKeepsItsPromisesOverSeedsAndLaws) {
  // Exact laws, where many models tie at an R-square of 1 and polishing
  // finds others of the same size, and a noisy one.
  const struct Case {
    const char* name;
    std::function<double(const double*)> f;
  } cases[] = {
      {"ab + 2", [](const double* r) { return r[0] * r[1] + 2; }},
      {"a^2 - 3b", [](const double* r) { return r[0] * r[0] - 3 * r[1]; }},
      {"sin(a) + noise",
       [](const double* r) {
         return std::sin(r[0]) + 0.1 * std::sin(1e3 * r[1]);
       }},
  };
  for (const Case& c : cases) {
    const table t = testing::make_table(2, 40, c.f);
    for (int seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      search_options s = small_settings();
      s.seed = seed;
      s.max_iter = 40;
      s.polish = 30;
      recorder r;
      const search_result result = run_search(s, t.view(), r);
      check_run(result, r, s, t);
    }
  }
}

}  // namespace
}  // namespace gepfit
