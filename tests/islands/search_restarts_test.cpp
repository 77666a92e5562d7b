// The extended search's passes and limits: a stagnant pass gives way to a
// new one that keeps the best so far and the records of every size, the
// same for a seed at any thread count; a wall-clock limit ends the run as
// its own end, with a model.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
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

// Noise no formula follows: passes soon stagnate.
table noise_table() {
  return testing::make_table(
      2, 60, [](const double* r) { return std::sin(1e4 * r[0]) + 0.3 * r[1]; });
}

search_options restarting_settings() {
  search_options s = small_settings();
  s.r2_target = 1.0;
  s.patience = 24;
  s.max_iter = 400;
  s.npass = 0;
  return s;
}

double key_of(const scored_model& m, const search_options& s) {
  return selection_key(m.error, m.size, s.parsimony);
}

TEST(SearchRestartsTest, AStagnantPassRestartsAndKeepsTheBestAndTheFront) {
  const table t = noise_table();
  for (const int seed : {1, 2, 3, 4321}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The first pass alone: it ends by stagnation.
    search_options one = restarting_settings();
    one.seed = seed;
    one.npass = 1;
    recorder r1;
    const search_result first = run_search(one, t.view(), r1);
    ASSERT_EQ(first.end, search_end::stagnated);
    EXPECT_EQ(first.passes, 1);

    // The same run with no limit on passes goes on to its generations.
    search_options all = restarting_settings();
    all.seed = seed;
    recorder r;
    const search_result run = run_search(all, t.view(), r);
    EXPECT_EQ(run.end, search_end::generation_limit);
    EXPECT_EQ(run.generations, all.max_iter);
    EXPECT_GT(run.passes, 1);
    check_run(run, r, all, t);
    // Its first pass is the pass above, and nothing found then is lost.
    ASSERT_LE(r1.improvements.size(), r.improvements.size());
    for (std::size_t k = 0; k < r1.improvements.size(); ++k) {
      EXPECT_EQ(describe(r.improvements[k]), describe(r1.improvements[k]));
    }
    EXPECT_LE(key_of(run.last_improvement, all),
              key_of(first.last_improvement, all));
    // The front of size against accuracy keeps its ends: its smallest
    // model and its most accurate (trimming keeps both).
    ASSERT_FALSE(first.front.empty());
    EXPECT_LE(run.front.front().size, first.front.front().size);
    EXPECT_LE(testing::error_of(run.front.back()),
              testing::error_of(first.front.back()));
  }
}

TEST(SearchRestartsTest, OnlyTheLastPassAllowedEndsTheRunByStagnation) {
  const table t = noise_table();
  for (const int passes : {1, 2, 3}) {
    SCOPED_TRACE(std::to_string(passes) + " passes");
    search_options s = restarting_settings();
    s.max_iter = -1;
    s.npass = passes;
    recorder r;
    const search_result run = run_search(s, t.view(), r);
    EXPECT_EQ(run.end, search_end::stagnated);
    EXPECT_EQ(run.passes, passes);
    check_run(run, r, s, t);
  }
}

TEST(SearchRestartsTest, OneSeedGivesOneRunOfPassesWhateverTheThreads) {
  const table t = noise_table();
  std::string first;
  int passes = 0;
  for (const int threads : {1, 2, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    search_options s = restarting_settings();
    s.threads = threads;
    s.max_iter = 150;
    recorder r;
    const search_result run = run_search(s, t.view(), r);
    const std::string text =
        describe(run, r) + "\npasses " + std::to_string(run.passes) +
        "\nlast improvement " + describe(run.last_improvement);
    if (first.empty()) {
      first = text;
      passes = run.passes;
    }
    EXPECT_EQ(text, first);
  }
  EXPECT_GT(passes, 1);
}

TEST(SearchRestartsTest, ATimeLimitEndsTheRunWithAModel) {
  const table t = noise_table();
  for (const int threads : {1, 2}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    search_options s = restarting_settings();
    s.threads = threads;
    s.max_iter = 200;  // reached only when the clock is not read
    s.patience = 0;
    // Gone as the islands start: the run ends after scoring them.
    s.time_limit = std::chrono::nanoseconds(1);
    recorder r;
    const search_result run = run_search(s, t.view(), r);
    EXPECT_EQ(run.end, search_end::time_limit);
    EXPECT_EQ(run.generations, 0);
    EXPECT_EQ(run.passes, 1);
    EXPECT_FALSE(run.best.model.coefficients.empty());
    check_run(run, r, s, t);
  }
}

// A smooth law that the function set approximates to the target but
// cannot write: with a time limit the search goes on polishing, and
// without one it ends once the polishing generations are done.
TEST(SearchRestartsTest, ATimeLimitPolishesAnApproximationUntilTheClock) {
  const table t = testing::make_table(
      1, 60, [](const double* r) { return std::atan(3 * r[0]); });
  search_options s = small_settings();
  s.r2_target = 0.9;
  s.max_iter = -1;
  s.npass = 0;
  s.polish = 12;
  s.patience = 24;
  recorder untimed_report;
  s.max_iter = 400;
  const auto started = std::chrono::steady_clock::now();
  const search_result untimed = run_search(s, t.view(), untimed_report);
  const auto untimed_took = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(untimed.end, search_end::target_reached);
  EXPECT_LE(untimed.generations,
            untimed.target_generation + s.polish + s.migration_interval);
  s.max_iter = -1;
  // Time for many more generations than the untimed run's, however busy
  // the machine.
  s.time_limit = std::max<std::chrono::nanoseconds>(
      std::chrono::milliseconds(300), 8 * untimed_took);
  recorder timed_report;
  const auto timed_start = std::chrono::steady_clock::now();
  const search_result timed = run_search(s, t.view(), timed_report);
  EXPECT_GE(std::chrono::steady_clock::now() - timed_start, s.time_limit);
  EXPECT_EQ(timed.end, search_end::target_reached);
  // Unless it found the law exact to rounding, it used the time.
  if (timed.last_improvement.error > 1e-20) {
    EXPECT_GT(timed.generations, untimed.generations + 10 * s.polish);
    EXPECT_GE(timed.passes, 2);
  }
  check_run(timed, timed_report, s, t);
}

}  // namespace
}  // namespace gepfit
