// The extended search's islands side by side: reusing scores changes no
// bit at any thread count, an island's exception reaches the caller, a
// migrant outlives its island's restart and a stop counts only the
// generations that ran.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "islands/search.h"
#include "islands/search_checks.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

using testing::describe;
using testing::recorder;
using testing::small_settings;
using testing::table;

table noisy_table() {
  return testing::make_table(2, 60, [](const double* r) {
    return r[0] * r[1] - std::cos(r[0]) + 0.2 * std::sin(1e4 * r[1]);
  });
}

TEST(ExtendedSearchIslandsTest, ReusedScoresGiveTheSameBitsAtAnyThreadCount) {
  const table t = noisy_table();
  std::string first;
  for (const bool reuse : {true, false}) {
    for (const int threads : {1, 2, 4}) {
      SCOPED_TRACE(std::string(reuse ? "reuse" : "no reuse") + ", " +
                   std::to_string(threads) + " threads");
      search_options s = small_settings();
      s.r2_target = 1.0;
      s.reuse_scores = reuse;
      s.threads = threads;
      recorder r;
      const search_result result = run_search(s, t.view(), r);
      const std::string text = describe(result, r);
      if (first.empty()) first = text;
      EXPECT_EQ(text, first);
    }
  }
}

TEST(ExtendedSearchIslandsTest, AnIslandsExceptionReachesTheCaller) {
  const table t = noisy_table();
  const struct Case {
    const char* name;
    long at;  // the generation of the epoch that fails
  } cases[] = {{"while the islands start", 0}, {"later in the pass", 12}};
  for (const Case& c : cases) {
    for (const int threads : {1, 2, 4}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) +
                   " threads");
      search_options s = small_settings();
      s.threads = threads;
      search_links links;
      links.epoch_hook = [&c](int island, long generation) {
        if (generation != c.at) return;
        if (island == 2) throw std::bad_alloc();
        if (island == 3) throw std::runtime_error("island 3");
      };
      recorder r;
      // Island 2's, the first in island order, whichever thread ran it.
      EXPECT_THROW(run_search(s, t.view(), r, links), std::bad_alloc);
    }
  }
}

TEST(ExtendedSearchIslandsTest, AMigrantOutlivesItsIslandsRestart) {
  // Every island restarts at every migration; with no weight on size the
  // best R-square is the best key, which an island's best never loses, so
  // after a migration each island is at least as good as its neighbour's
  // best was.
  const table t = noisy_table();
  for (const int seed : {1, 2, 3, 4321}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    search_options s = small_settings();
    s.seed = seed;
    s.npass = 1;
    s.r2_target = 1.0;
    s.parsimony = 0.0;
    s.restart_after = 1;
    recorder r;
    run_search(s, t.view(), r);
    const int n = s.islands;
    for (std::size_t j = 1; j < r.progress.size(); ++j) {
      const std::vector<double>& before = r.progress[j - 1].second;
      const std::vector<double>& after = r.progress[j].second;
      for (int k = 0; k < n; ++k) {
        EXPECT_GE(after[k], before[(k + n - 1) % n])
            << "island " << k << " at generation " << r.progress[j].first;
      }
    }
  }
}

TEST(ExtendedSearchIslandsTest, AStopCountsOnlyTheGenerationsRun) {
  const table t = noisy_table();
  for (const int threads : {1, 2, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    std::atomic<bool> stop{false};
    search_options s = small_settings();
    s.threads = threads;
    s.r2_target = 1.0;
    search_links links;
    links.stop.stop = &stop;
    // Island 2 asks to stop as its third epoch begins: it runs none of
    // that epoch's generations, whatever the others ran.
    links.epoch_hook = [&stop](int island, long generation) {
      if (island == 2 && generation == 12) stop = true;
    };
    recorder r;
    const search_result result = run_search(s, t.view(), r, links);
    EXPECT_EQ(result.end, search_end::interrupted);
    EXPECT_EQ(result.generations, 12);
    ASSERT_FALSE(r.progress.empty());
    EXPECT_EQ(r.progress.back().first, 12);
  }
}

}  // namespace
}  // namespace gepfit
