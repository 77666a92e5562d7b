/*
 * Gathers chosen rows of the data into its own columns and offers them as a data_columns view.
 * draw_rows chooses a sorted random subset of row indices for fill to copy.
 */
#include "islands/internal/row_copy.h"

#include <algorithm>
#include <numeric>

namespace gepfit {

row_copy::row_copy(const data_columns& data, int take)
    : columns_(static_cast<std::size_t>(data.nvars),
               std::vector<double>(static_cast<std::size_t>(take))),
      y_(static_cast<std::size_t>(take)),
      view_(data) {
  for (const std::vector<double>& column : columns_) {
    // The pointers stay valid because columns_ is never resized after construction.
    pointers_.push_back(column.data());
  }
  view_.columns = pointers_.data();
  view_.target = y_.data();
  view_.nrows = take;
}

void row_copy::fill(const data_columns& data, const std::vector<int>& rows) {
  // rows must hold at least this many indices, each below data.nrows.
  const int take = view_.nrows;
  for (int k = 0; k < data.nvars; ++k) {
    for (int j = 0; j < take; ++j) columns_[k][j] = data.columns[k][rows[j]];
  }
  for (int j = 0; j < take; ++j) y_[j] = data.target[rows[j]];
  // Rebuilt on every fill, since the copied target changes with the rows.
  target_ = make_combination_target(y_.data(), take);
}

void draw_rows(island_random& random,
               std::vector<int>& order,
               std::vector<int>& rows) {
  const int n = static_cast<int>(order.size());
  const int take = static_cast<int>(rows.size());
  std::iota(order.begin(), order.end(), 0);
  if (take < n) {
    for (int k = 0; k < take; ++k) {
      // A partial shuffle that swaps position k with one at k or later. With n=5 and take=2, only
      // order[0] and order[1] are settled.
      std::swap(order[k], order[k + random.index_below(n - k)]);
    }
  }
  std::copy_n(order.begin(), std::min(take, n), rows.begin());
  // Sorted, so that fill reads the source columns forwards.
  std::sort(rows.begin(), rows.end());
}

}  // namespace gepfit
