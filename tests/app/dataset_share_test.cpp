/*
 * Tests share_dataset over three ranks run as threads of a thread_exchange_group, with rank 0 as
 * the leader.
 */
#include "app/dataset_share.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "app/dataset_bytes.h"
#include "islands/thread_exchange.h"

namespace gepfit {
namespace {

dataset random_data(int nrows, int nvars, bool header) {
  // The seed is fixed, so two calls with the same arguments give the same data.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> value(-1e3, 1e3);
  dataset data;
  data.nrows = nrows;
  data.nvars = nvars;
  data.ncols = nvars + 1;
  data.has_header = header;
  for (int r = 0; r < nrows; ++r) data.target.push_back(value(rng));
  data.columns.resize(nvars);
  for (auto& column : data.columns) {
    for (int r = 0; r < nrows; ++r) column.push_back(value(rng));
  }
  if (header) {
    for (int k = 0; k <= nvars; ++k)
      data.names.push_back("c" + std::to_string(k));
  }
  return data;
}

// Every rank ends with the leader's data, bit for bit, or with none when
// the leader has none; what the others held before does not count.
TEST(DatasetShareTest, EveryRankGetsTheLeadersData) {
  // The cases are many rows with a header, a single row and input, no rows at all, and a leader
  // with no data.
  const struct {
    int nrows;
    int nvars;
    bool header;
    bool leader_has_data;
  } cases[] = {{40, 3, true, true},
               {1, 1, false, true},
               {0, 2, false, true},
               {40, 3, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nrows) + " rows, " + std::to_string(c.nvars) +
                 " inputs");
    const dataset data = random_data(c.nrows, c.nvars, c.header);
    std::vector<std::optional<dataset>> got(3);
    testing::thread_exchange_group group(3);
    group.run([&](int rank, island_exchange& exchange) {
      std::optional<dataset> mine;
      if (rank == 0 && c.leader_has_data) mine = data;
      // Rank 2 offers data of its own shape and values, which must not reach any rank.
      if (rank == 2) mine = random_data(5, 1, false);  // ignored
      got[rank] = share_dataset(std::move(mine), exchange);
    });
    for (const std::optional<dataset>& one : got) {
      ASSERT_EQ(one.has_value(), c.leader_has_data);
      if (one) {
        // The serialised bytes compare the two datasets bit for bit.
        EXPECT_EQ(dataset_bytes(*one), dataset_bytes(data));
      }
    }
  }
}

}  // namespace
}  // namespace gepfit
