/*
 * Checks that deal takes jobs by falling cost, with ties going to the earlier job, and gives each
 * to the bin with the smallest total, ties going to the lower bin. In the second case, costs 5, 4
 * and 3 give totals 5 and 7, job 3 joins bin 0, and job 1 breaks the 7–7 tie toward bin 0.
 */
#include "kernels/job_bins.h"

#include <gtest/gtest.h>

#include <vector>

namespace gepfit {
namespace {

TEST(JobBinsTest, DealsTheMostCostlyJobFirstToTheLeastLoadedBin) {
  struct Case {
    const char* name;
    std::vector<int> cost;
    int bins;
    std::vector<std::vector<int>> expected;  // jobs by bin
  } cases[] = {
      {"one bin: all jobs, most costly first", {1, 3, 2}, 1, {{1, 2, 0}}},
      {"two bins, totals 8 and 7", {5, 1, 4, 2, 3}, 2, {{0, 3, 1}, {2, 4}}},
      {"equal costs alternate, earlier jobs first",
       {2, 2, 2},
       2,
       {{0, 2}, {1}}},
      {"as many bins as jobs", {1, 9}, 2, {{1}, {0}}},
  };
  // A single object serves every case, so each deal must replace the previous bins.
  job_bins bins;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bins.deal(c.cost, c.bins);
    ASSERT_EQ(bins.bins(), c.bins);
    for (int b = 0; b < c.bins; ++b) {
      const auto jobs = bins.jobs(b);
      EXPECT_EQ(std::vector<int>(jobs.begin(), jobs.end()), c.expected[b])
          << "bin " << b;
    }
  }
}

}  // namespace
}  // namespace gepfit
