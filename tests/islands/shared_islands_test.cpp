#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "islands/search.h"
#include "islands/search_checks.h"
#include "islands/thread_exchange.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

using testing::describe;
using testing::recorder;
using testing::small_settings;
using testing::table;
using testing::thread_exchange_group;

table problem() {
  return testing::make_table(2, 60, [](const double* r) {
    return r[0] * r[0] * r[1] - std::sin(r[1]) + 0.5 * std::exp(r[0] / 3);
  });
}

// Migrations, restarts, and a first pass that stagnates and gives way to
// a second.
search_options settings() {
  search_options s = small_settings();
  s.r2_target = 1.0;
  s.max_iter = 120;
  s.patience = 24;
  return s;
}

std::string improvements_text(const recorder& r) {
  std::string text;
  for (const scored_model& m : r.improvements) text += describe(m) + "\n";
  return text;
}

struct rank_run {
  search_result result;
  recorder report;
};

// The search on `ranks` threads sharing through the exchange; rank r uses
// r % 2 + 1 threads of its own.
std::vector<rank_run> run_ranks(const search_options& base,
                                const table& t,
                                int ranks,
                                const std::string& resume = "") {
  std::vector<rank_run> runs(static_cast<std::size_t>(ranks));
  thread_exchange_group group(ranks);
  const data_columns data = t.view();
  group.run([&](int rank, island_exchange& exchange) {
    search_options s = base;
    s.threads = rank % 2 + 1;
    search_links links;
    links.exchange = &exchange;
    links.resume = resume;
    runs[rank].result = run_search(s, data, runs[rank].report, links);
  });
  return runs;
}

TEST(SharedIslandsTest, EveryRankCountGivesTheLoneProcessResult) {
  const table t = problem();
  const search_options s = settings();
  recorder alone_report;
  const search_result alone = run_search(s, t.view(), alone_report);
  const std::string expected = describe(alone, alone_report);
  // Up to more ranks than islands, where some evolve none.
  for (const int ranks : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(std::to_string(ranks) + " ranks");
    const std::vector<rank_run> runs = run_ranks(s, t, ranks);
    EXPECT_EQ(describe(runs[0].result, runs[0].report), expected);
    for (const rank_run& run : runs) {
      EXPECT_EQ(improvements_text(run.report), improvements_text(alone_report));
      EXPECT_EQ(run.result.end, alone.end);
      EXPECT_EQ(run.result.generations, alone.generations);
    }
  }
}

TEST(SharedIslandsTest, AStopOnOneRankStopsEveryRankAlike) {
  const table t = problem();
  std::atomic<bool> stop{false};
  const search_options s = settings();
  const std::vector<rank_run> runs = [&] {
    std::vector<rank_run> out(3);
    thread_exchange_group group(3);
    const data_columns data = t.view();
    group.run([&](int rank, island_exchange& exchange) {
      search_links links;
      links.exchange = &exchange;
      if (rank == 1) {
        // Only rank 1 is asked to stop, during its second epoch.
        links.stop.stop = &stop;
        links.epoch_hook = [&](int, long generation) {
          if (generation >= 6) stop.store(true);
        };
      }
      out[rank].result = run_search(s, data, out[rank].report, links);
    });
    return out;
  }();
  for (const rank_run& run : runs) {
    EXPECT_EQ(run.result.end, search_end::interrupted);
    EXPECT_EQ(run.result.generations, runs[0].result.generations);
    EXPECT_EQ(run.report.progress.size(), runs[0].report.progress.size());
  }
  EXPECT_LE(runs[0].result.generations, 12);
  EXPECT_FALSE(runs[0].result.front.empty());
}

// The part of a run that a resumed run must give alike.
std::string outcome(const search_result& r) {
  std::string text = "end " + std::to_string(static_cast<int>(r.end)) +
                     " generations " + std::to_string(r.generations) +
                     " target " + std::to_string(r.target_generation) +
                     "\nbest " + describe(r.best);
  for (const scored_model& m : r.front) text += "\n  " + describe(m);
  return text;
}

// A whole run, with every state it saved on its way.
struct saved_run {
  search_result result;
  recorder report;
  std::vector<std::string> states;
};

saved_run run_saving(const search_options& s, const table& t) {
  saved_run run;
  search_links saving;
  saving.checkpoint = [&](const std::string& state) {
    run.states.push_back(state);
  };
  run.result = run_search(s, t.view(), run.report, saving);
  return run;
}

TEST(SharedIslandsTest, AResumedRunEndsAsTheRunNeverStopped) {
  const table t = problem();
  search_options s = settings();
  const saved_run whole = run_saving(s, t);
  const std::vector<std::string>& states = whole.states;
  const recorder& full_report = whole.report;
  const search_result& full = whole.result;
  // A checkpoint at every migration point of both passes.
  ASSERT_EQ(full.passes, 2);
  ASSERT_GE(states.size(), 10u);
  // The last state is the final choice's, with nothing left to search;
  // the one before it the last migration point's.
  ASSERT_EQ(resume_point_of(states.back(), s).search, "");
  const std::size_t picks[] = {0, 3, states.size() / 2 + 2, states.size() - 2,
                               states.size() - 1};
  for (const std::size_t pick : picks) {
    for (const int ranks : {1, 3}) {
      SCOPED_TRACE("state " + std::to_string(pick) + ", " +
                   std::to_string(ranks) + " ranks");
      const std::vector<rank_run> runs = run_ranks(s, t, ranks, states[pick]);
      EXPECT_EQ(outcome(runs[0].result), outcome(full));
      // What it reports is what the full run reported after the state.
      const std::string tail = improvements_text(runs[0].report);
      const std::string all = improvements_text(full_report);
      ASSERT_LE(tail.size(), all.size());
      EXPECT_EQ(all.substr(all.size() - tail.size()), tail);
      if (pick + 1 == states.size()) continue;
      ASSERT_FALSE(runs[0].report.progress.empty());
      EXPECT_EQ(runs[0].report.progress.back(), full_report.progress.back());
    }
  }
}

TEST(SharedIslandsTest, AStateWithoutConstantsResumesToo) {
  const table t = problem();
  search_options s = settings();
  s.constants = 0;
  s.functions1 = "SQ";
  const saved_run whole = run_saving(s, t);
  const std::vector<std::string>& states = whole.states;
  const search_result& full = whole.result;
  ASSERT_GE(states.size(), 10u);
  const std::vector<rank_run> runs =
      run_ranks(s, t, 2, states[states.size() / 2]);
  EXPECT_EQ(outcome(runs[0].result), outcome(full));
}

// Past the batch threshold the islands rank on rows drawn each epoch and
// keep their front's chromosomes for the exact scores at the end: a state
// must carry both.
TEST(SharedIslandsTest, AStateOfBatchedRowsResumesToo) {
  const table t = testing::make_table(
      2, 9000, [](const double* r) { return r[0] * r[1] + std::sin(r[1]); });
  search_options s = settings();
  s.max_iter = 48;
  s.popsize = 12;
  const saved_run whole = run_saving(s, t);
  const std::vector<std::string>& states = whole.states;
  const search_result& full = whole.result;
  ASSERT_GE(states.size(), 4u);
  // Every state: a resumed run draws fewer batches than the whole one.
  for (std::size_t pick = 0; pick < states.size(); ++pick) {
    SCOPED_TRACE("state " + std::to_string(pick));
    const std::vector<rank_run> runs = run_ranks(s, t, 2, states[pick]);
    EXPECT_EQ(outcome(runs[0].result), outcome(full));
  }
}

TEST(SharedIslandsTest, AStateOfOtherSettingsOrDamagedIsRefused) {
  const table t = problem();
  search_options s = settings();
  s.max_iter = 12;
  s.npass = 1;
  std::string state;
  search_links saving;
  saving.checkpoint = [&](const std::string& bytes) { state = bytes; };
  recorder r;
  run_search(s, t.view(), r, saving);
  ASSERT_FALSE(state.empty());
  const struct {
    const char* name;
    void (*change)(search_options&, std::string&);
  } cases[] = {
      {"another seed", [](search_options& o, std::string&) { ++o.seed; }},
      {"another popsize", [](search_options& o, std::string&) { ++o.popsize; }},
      {"other rates",
       [](search_options& o, std::string&) { o.rates.inversion = 0.2; }},
      {"fewer functions of the target",
       [](search_options& o, std::string&) { o.transforms = 2; }},
      {"a time limit",
       [](search_options& o, std::string&) {
         o.time_limit = std::chrono::seconds(60);
       }},
      {"cut short", [](search_options&, std::string& b) { b.pop_back(); }},
      {"too long", [](search_options&, std::string& b) { b += '\0'; }},
      {"empty islands",
       [](search_options&, std::string& b) { b.resize(b.size() / 2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    search_options changed = s;
    std::string bytes = state;
    c.change(changed, bytes);
    search_links resuming;
    resuming.resume = bytes;
    recorder report;
    EXPECT_THROW(run_search(changed, t.view(), report, resuming),
                 std::invalid_argument);
  }
}

// A target of one sign whose inverse is a sum: the target's own search, at
// these settings, ends without the law, and the search of 1/y finds it.
table inverse_problem() {
  return testing::make_table(
      2, 60, [](const double* r) { return 1.0 / (3.0 + r[0] * r[0] + r[1]); });
}

// The defaults' passes (no limit) and functions of the target.
search_options staged_settings() {
  search_options s = settings();
  s.npass = search_options{}.npass;
  s.transforms = search_options{}.transforms;
  s.max_iter = 96;
  return s;
}

// Runs `body` on `ranks` ranks, failing the test, and ending the program,
// when they do not all end within a minute: a rank waiting for a
// collective the others never join.
std::vector<rank_run> run_ranks_or_hang(
    int ranks,
    const std::function<void(search_options&, search_links&, int rank)>& change,
    const table& t) {
  std::vector<rank_run> runs(static_cast<std::size_t>(ranks));
  auto done = std::async(std::launch::async, [&] {
    thread_exchange_group group(ranks);
    const data_columns data = t.view();
    group.run([&](int rank, island_exchange& exchange) {
      search_options s = staged_settings();
      search_links links;
      links.exchange = &exchange;
      change(s, links, rank);
      runs[rank].result = run_search(s, data, runs[rank].report, links);
    });
  });
  if (done.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
    ADD_FAILURE() << "the ranks did not end alike: one waits for the others";
    std::_Exit(1);
  }
  done.get();
  return runs;
}

TEST(SharedIslandsTest, AResumeFromEverySearchEndsAsTheRunNeverStopped) {
  const table t = inverse_problem();
  search_options s = staged_settings();
  const saved_run whole = run_saving(s, t);
  const std::vector<std::string>& states = whole.states;
  const search_result& full = whole.result;
  // The first and the last state of each search, and the final choice's.
  std::vector<std::size_t> picks;
  std::set<std::string> searches;
  for (std::size_t k = 0; k < states.size(); ++k) {
    const std::string search = resume_point_of(states[k], s).search;
    const bool last = k + 1 == states.size() ||
                      resume_point_of(states[k + 1], s).search != search;
    if (searches.insert(search).second || last) picks.push_back(k);
  }
  ASSERT_TRUE(searches.count("the target"));
  ASSERT_TRUE(searches.count("1/y"));
  ASSERT_TRUE(searches.count(""));  // the final choice
  EXPECT_LE(full.best.error, 1e-20);
  for (const std::size_t pick : picks) {
    for (const int ranks : {1, 3}) {
      const resume_point point = resume_point_of(states[pick], s);
      SCOPED_TRACE("state " + std::to_string(pick) + " (" + point.search +
                   " at " + std::to_string(point.generation) + "), " +
                   std::to_string(ranks) + " ranks");
      const std::vector<rank_run> runs = run_ranks(s, t, ranks, states[pick]);
      EXPECT_EQ(outcome(runs[0].result), outcome(full));
      EXPECT_EQ(describe(runs.back().result.best), describe(full.best));
    }
  }
}

// Clocks that differ (here: time limits) and a stop asked of one rank
// alone must end every rank alike, through every function of the target,
// or one rank waits in a search the others never join.
TEST(SharedIslandsTest, RanksOfOtherClocksOrSignalsEndAlike) {
  const table t = inverse_problem();
  std::atomic<bool> stop{false};
  std::atomic<int> epochs{0};
  const struct {
    const char* name;
    std::function<void(search_options&, search_links&, int rank)> change;
    bool interrupted;
  } cases[] = {
      {"rank 1's clock runs out at once",
       [](search_options& s, search_links&, int rank) {
         s.time_limit = rank == 1
                            ? std::chrono::nanoseconds(1)
                            : std::chrono::nanoseconds(std::chrono::hours(1));
       },
       false},
      {"rank 2 is asked to stop, all have a time limit",
       [&](search_options& s, search_links& links, int rank) {
         s.time_limit = std::chrono::hours(1);
         if (rank != 2) return;
         links.stop.stop = &stop;
         // A few epochs in, whichever search runs then.
         links.epoch_hook = [&](int, long) {
           if (++epochs >= 4) stop.store(true);
         };
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stop.store(false);
    epochs.store(0);
    const std::vector<rank_run> runs = run_ranks_or_hang(3, c.change, t);
    EXPECT_EQ(runs[0].result.end == search_end::interrupted, c.interrupted);
    for (const rank_run& run : runs) {
      EXPECT_EQ(run.result.end, runs[0].result.end);
      EXPECT_EQ(run.result.generations, runs[0].result.generations);
      EXPECT_EQ(describe(run.result.last_improvement),
                describe(runs[0].result.last_improvement));
    }
  }
}

}  // namespace
}  // namespace gepfit
