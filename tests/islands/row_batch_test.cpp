#include "islands/internal/row_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/fixtures.h"

namespace gepfit {
namespace {

testing::table numbered_table(int nrows) {
  // Row i's input is i itself, so that a batch's values name its rows.
  testing::table t = testing::make_table(
      2, nrows, [](const double* r) { return r[0] + 2 * r[1]; });
  for (int i = 0; i < nrows; ++i) t.columns[0][i] = i;
  return t;
}

TEST(RowBatchTest, SmallDataHaveNoBatch) {
  const testing::table t = numbered_table(k_batch_threshold);
  const data_columns data = t.view();
  row_batch batch(data, 7);
  batch.draw(0);
  EXPECT_FALSE(batch.active());
  EXPECT_EQ(batch.version(), 0);
  EXPECT_EQ(row_batch::bytes(2, k_batch_threshold), 0.0);
}

TEST(RowBatchTest, DrawsDistinctRowsFromTheSeedAndTheGeneration) {
  const int nrows = k_batch_threshold + 1000;
  const testing::table t = numbered_table(nrows);
  const data_columns data = t.view();
  const struct {
    int seed;
    long generation;
  } table[] = {{7, 0}, {7, 20}, {8, 20}, {7, 40}};
  std::vector<std::vector<int>> drawn;
  for (const auto& c : table) {
    row_batch batch(data, c.seed);
    ASSERT_TRUE(batch.active());
    batch.draw(c.generation);
    const std::vector<int>& rows = batch.rows();
    ASSERT_EQ(static_cast<int>(rows.size()), k_batch_rows);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end());
    // The copy holds those rows' inputs and target.
    const data_columns& view = batch.data();
    ASSERT_EQ(view.nrows, k_batch_rows);
    for (int j = 0; j < view.nrows; ++j) {
      ASSERT_EQ(view.columns[0][j], rows[j]);
      ASSERT_EQ(view.columns[1][j], t.columns[1][rows[j]]);
      ASSERT_EQ(view.target[j], t.target[rows[j]]);
    }
    EXPECT_EQ(batch.target().nrows, k_batch_rows);
    EXPECT_EQ(batch.target().y, view.target);
    // Another batch of the same seed and generation draws the same rows.
    row_batch again(data, c.seed);
    again.draw(c.generation);
    EXPECT_EQ(again.rows(), rows);
    drawn.push_back(rows);
  }
  // Another generation or another seed, other rows.
  EXPECT_NE(drawn[0], drawn[1]);
  EXPECT_NE(drawn[1], drawn[2]);
  EXPECT_NE(drawn[1], drawn[3]);
}

TEST(RowBatchTest, ChangesItsVersionOnlyWhenTheRowsChange) {
  const testing::table t = numbered_table(k_batch_threshold + 1);
  const data_columns data = t.view();
  row_batch batch(data, 3);
  const double* const* columns = batch.data().columns;
  batch.draw(0);
  EXPECT_EQ(batch.version(), 1);
  batch.draw(0);  // the first epoch only starts the islands
  EXPECT_EQ(batch.version(), 1);
  batch.draw(20);
  EXPECT_NE(batch.version(), 1);
  // A version names its rows, however many draws came before: a search
  // resumed at generation 20 draws that epoch's batch first.
  row_batch resumed(data, 3);
  resumed.draw(20);
  EXPECT_EQ(resumed.version(), batch.version());
  // The evaluators hold the views: they stay where they were.
  EXPECT_EQ(batch.data().columns, columns);
}

}  // namespace
}  // namespace gepfit
