/*
 * Tests tuning_sample, which keeps at most a given number of a table's rows, chosen by a seeded
 * island_random. It copies their columns and target bit for bit, in ascending row order. Its
 * static byte estimate, once the table is past the sample's size, grows only with the list of row
 * numbers.
 */
#include "islands/internal/tuning_sample.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fixtures.h"
#include "support/random_genes.h"

namespace gepfit {
namespace {

using testing::bits;

TEST(TuningSampleTest, HoldsAFixedSubsetOfTheRowsDrawnFromTheSeed) {
  // Each case expects min(nrows, most): 2001 rows at most 2000 hold 2000, 50 rows at most 7 hold
  // 7, and 1999 rows hold all 1999.
  const struct Case {
    int nrows;
    int most;
    int expected;  // rows the sample holds
  } cases[] = {
      {1, 2000, 1},       {1999, 2000, 1999},  {2000, 2000, 2000},
      {2001, 2000, 2000}, {10000, 2000, 2000}, {50, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nrows) + " rows, at most " +
                 std::to_string(c.most));
    const testing::table t = testing::make_table(
        2, c.nrows, [](const double* r) { return r[0] - 3 * r[1]; });
    const tuning_sample sample(t.view(), island_random::seeded(77), c.most);
    const data_columns& d = sample.data();
    ASSERT_EQ(d.nrows, c.expected);
    ASSERT_EQ(sample.rows().size(), static_cast<std::size_t>(c.expected));
    EXPECT_EQ(d.nvars, 2);
    EXPECT_EQ(sample.target().nrows, c.expected);
    for (int j = 0; j < d.nrows; ++j) {
      const int row = sample.rows()[j];
      ASSERT_GE(row, 0);
      ASSERT_LT(row, c.nrows);
      if (j > 0) {
        // Strictly rising row numbers also prove that no row is drawn twice.
        ASSERT_LT(sample.rows()[j - 1], row);  // ascending, distinct
      }
      for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(bits(d.columns[k][j]), bits(t.columns[k][row]));
      }
      ASSERT_EQ(bits(d.target[j]), bits(t.target[row]));
    }
    // The seed alone decides which rows: the same seed, the same rows.
    const tuning_sample again(t.view(), island_random::seeded(77), c.most);
    EXPECT_EQ(again.rows(), sample.rows());
    // Only with more rows than room is there a choice; otherwise every row is kept, and any seed
    // gives the same list.
    if (c.nrows > c.most) {
      const tuning_sample other(t.view(), island_random::seeded(78), c.most);
      EXPECT_NE(other.rows(), sample.rows());
    }
  }
}

TEST(TuningSampleTest, ItsBytesGrowWithTheSampleNotPastIt) {
  EXPECT_LT(tuning_sample::bytes(3, 1000), tuning_sample::bytes(3, 2000));
  // Past the sample only the list of row numbers, drawn from, grows.
  EXPECT_EQ(tuning_sample::bytes(3, 2000000) - tuning_sample::bytes(3, 1000000),
            4.0 * 1000000);
}

}  // namespace
}  // namespace gepfit
