/*
 * Checks how many slots an island's memo of scored models gets, and that the search's memory
 * estimate takes in those memos and the tuning sample. memo_capacity maps a population size to a
 * slot count, and an island built from search_options must end up with that count. search_bytes
 * must give the same answer for a raw thread count as for the team size that thread_team_size caps
 * it to. It must also never fall below the sum of the island memos and one tuner.
 */
#include "islands/internal/model_memo.h"

#include <gtest/gtest.h>

#include <bit>

#include "islands/internal/island.h"
#include "islands/internal/tuning_sample.h"
#include "islands/search.h"
#include "kernels/thread_team.h"

namespace gepfit {
namespace {

TEST(ModelMemoTest, ItsCapacityGrowsWithThePopulation) {
  const struct Case {
    int popsize;
    std::size_t capacity;
  } cases[] = {{1, 8192},     {200, 8192},     {1024, 8192},
               {1025, 16384}, {10000, 131072}, {100000, 1048576}};
  for (const Case& c : cases) {
    SCOPED_TRACE("popsize " + std::to_string(c.popsize));
    EXPECT_EQ(memo_capacity(c.popsize), c.capacity);
    EXPECT_TRUE(std::has_single_bit(memo_capacity(c.popsize)));
    EXPECT_GE(memo_capacity(c.popsize), 8u * c.popsize);
  }
}

TEST(ModelMemoTest, AnIslandsMemoIsOfItsPopulationsCapacity) {
  search_options s;
  s.popsize = 3000;
  multigene_layout layout;
  layout.genes = s.genes;
  layout.head = s.head;
  layout.constants = s.constants;
  layout.functions1 = s.functions1;
  layout.functions2 = s.functions2;
  const island isle(s, layout, island_random::seeded(1));
  EXPECT_EQ(isle.memo().capacity(), memo_capacity(s.popsize));
}

TEST(ExtendedSearchBytesTest, CountsTheRunsThreadsMemosAndTuning) {
  search_options s;
  const int nvars = 3;
  const int nrows = 100000;
  multigene_layout layout;
  layout.genes = s.genes;
  layout.head = s.head;
  layout.constants = s.constants;
  layout.nvars = nvars;
  // The same thread count as the run's team: capped by the islands and
  // by the processors.
  for (const int islands : {1, 4, 64}) {
    for (const int threads : {1, 2, 3, 8, 64, 300}) {
      SCOPED_TRACE(std::to_string(islands) + " islands, " +
                   std::to_string(threads) + " threads");
      s.islands = islands;
      s.threads = threads;
      search_options team = s;
      // Estimating from the raw count or from the capped count must agree, so search_bytes has to
      // apply the same cap itself.
      team.threads = thread_team_size(threads, islands);
      EXPECT_EQ(search_bytes(s, nvars, nrows),
                search_bytes(team, nvars, nrows));
    }
  }
  // Every island's memo, and every thread's tuner.
  s.islands = 4;
  // With one thread, the bound holds four island memos and a single constant_tuner over
  // k_tuning_rows.
  s.threads = 1;
  for (const int popsize : {20, 200, 20000}) {
    s.popsize = popsize;
    EXPECT_GE(search_bytes(s, nvars, nrows),
              s.islands * model_memo::bytes(layout, memo_capacity(popsize)) +
                  constant_tuner::bytes(layout, k_tuning_rows));
  }
}

}  // namespace
}  // namespace gepfit
