#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "islands/search.h"
#include "islands/search_checks.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

using testing::describe;
using testing::recorder;
using testing::table;

// y = a^2 b / c^3 on positive inputs: the islands start from the law.
table monomial(int rows = 70) {
  table t = testing::make_table(3, rows, [](const double*) { return 0.0; });
  for (int i = 0; i < t.nrows(); ++i) {
    for (auto& column : t.columns) column[i] = column[i] + 3.5;
    const double a = t.columns[0][i], b = t.columns[1][i], c = t.columns[2][i];
    t.target[i] = 0.7 * a * a * b / (c * c * c);
  }
  return t;
}

TEST(PowerSeedSearchTest, StartsFromTheLawWithOneResultWhateverTheThreads) {
  const table t = monomial();
  std::string first;
  for (const int threads : {1, 2, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    search_options s = testing::small_settings();
    s.head = 6;
    s.threads = threads;
    recorder r;
    const search_result result = run_search(s, t.view(), r);
    testing::check_run(result, r, s, t);
    // The law is there from the first generation.
    EXPECT_EQ(result.target_generation, 0);
    EXPECT_LT(result.best.error, 1e-20);
    const std::string text = describe(result, r);
    if (first.empty()) first = text;
    EXPECT_EQ(text, first);
  }
}

// Past the batch threshold the islands rank on a batch of rows, which the
// seed is scored on too before they start.
TEST(PowerSeedSearchTest, StartsFromTheLawOnBatchedRowsToo) {
  const table t = monomial(9000);
  search_options s = testing::small_settings();
  s.head = 6;
  s.max_iter = 12;
  recorder r;
  const search_result result = run_search(s, t.view(), r);
  EXPECT_EQ(result.target_generation, 0);
  EXPECT_LT(result.best.error, 1e-20);
}

}  // namespace
}  // namespace gepfit
