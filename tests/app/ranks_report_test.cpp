/*
 * Checks the lines that report where a run executes. ranks_of turns each rank's "threads
 * processors machine" text into one rank_processors summary, and print_rank_processors writes it
 * as a single sentence. gather_rank_processors builds the same summary by exchanging across ranks,
 * here threads of this process. print_idle_ranks tells how many ranks get no island.
 */
#include "app/ranks_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "islands/thread_exchange.h"
#include "support/capture.h"

namespace gepfit {
namespace {

// Returns the one line print_rank_processors writes for p.
std::string rank_processors_line(const rank_processors& p) {
  const testing::captured_stream out;
  print_rank_processors(out.get(), p);
  return out.text();
}

// Each rank says "threads processors machine"; a machine counts once
// however many ranks it runs.
TEST(RanksReportTest, SaysTheThreadsOfEachRankAndTheMachinesProcessors) {
  // Processors are summed once per distinct machine: 8 + 4 gives 12, and 8 + 1 gives 9. Differing
  // thread counts print as a range, "in all" appears only with several machines, and counts of one
  // are singular. An empty machine name still counts as one machine.
  const struct Case {
    const char* name;
    std::vector<std::string> descriptions;
    const char* line;
  } cases[] = {
      {"one rank",
       {"2 2 a"},
       "Using 2 threads on 1 rank, on 1 machine of 2 "
       "processors.\n"},
      {"two ranks on one machine",
       {"1 2 a", "1 2 a"},
       "Using 1 thread on each of 2 ranks, on 1 machine of 2 processors.\n"},
      {"ranks of two machines, in any order",
       {"2 8 a", "2 4 b", "2 8 a", "2 4 b"},
       "Using 2 threads on each of 4 ranks, on 2 machines of 12 processors "
       "in all.\n"},
      {"ranks of different threads",
       {"4 8 a", "1 1 b", "2 8 a"},
       "Using 1 to 4 threads on each of 3 ranks, on 2 machines of 9 "
       "processors in all.\n"},
      {"a machine of one processor",
       {"1 1 a", "1 1 a"},
       "Using 1 thread on each of 2 ranks, on 1 machine of 1 processor.\n"},
      {"a machine whose name is unknown",
       {"1 2 "},
       "Using 1 thread on 1 "
       "rank, on 1 machine of 2 "
       "processors.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rank_processors_line(ranks_of(c.descriptions)), c.line);
  }
}

// Ranks as threads of this process: one machine, whose processors count
// once however many ranks say them.
TEST(RanksReportTest, GathersEveryRanksThreadsAndCountsThisMachineOnce) {
  // Three ranks run as threads: rank 1 reports 3 threads and the others 2. Every rank must then
  // see the same summary, fewest 2 and most 3, with this machine's online processors.
  testing::thread_exchange_group group(3);
  std::vector<rank_processors> seen(3);
  group.run([&](int rank, island_exchange& exchange) {
    seen[rank] = gather_rank_processors(rank == 1 ? 3 : 2, exchange);
  });
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  for (const rank_processors& p : seen) {
    EXPECT_EQ(p.ranks, 3);
    EXPECT_EQ(p.fewest_threads, 2);
    EXPECT_EQ(p.most_threads, 3);
    EXPECT_EQ(p.machines, 1);
    EXPECT_EQ(p.processors, online);
  }
}

// Nothing is printed while islands are at least the ranks. Otherwise the count is ranks minus
// islands, for example 5 − 2 = 3.
TEST(RanksReportTest, SaysHowManyRanksHaveNoIsland) {
  const struct Case {
    int islands;
    int ranks;
    const char* line;
  } cases[] = {
      {4, 2, ""},
      {2, 2, ""},
      {1, 2, "2 ranks for 1 island: 1 rank has no island to evolve.\n"},
      {2, 5, "5 ranks for 2 islands: 3 ranks have no island to evolve.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ranks) + " ranks for " +
                 std::to_string(c.islands) + " islands");
    const testing::captured_stream out;
    print_idle_ranks(out.get(), c.islands, c.ranks);
    EXPECT_EQ(out.text(), c.line);
  }
}

}  // namespace
}  // namespace gepfit
