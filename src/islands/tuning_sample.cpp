#include "islands/internal/tuning_sample.h"

#include <algorithm>
#include <numeric>

namespace gepfit {
namespace {

// `take` of the rows 0 .. nrows - 1, ascending: the first `take` places of
// a partial Fisher-Yates shuffle.
std::vector<int> draw_rows(int nrows, int take, island_random random) {
  std::vector<int> rows(static_cast<std::size_t>(nrows));
  std::iota(rows.begin(), rows.end(), 0);
  if (take >= nrows) return rows;
  for (int k = 0; k < take; ++k) {
    std::swap(rows[k], rows[k + random.index_below(nrows - k)]);
  }
  rows.resize(static_cast<std::size_t>(take));
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace

tuning_sample::tuning_sample(const data_columns& data,
                             island_random random,
                             int most)
    : rows_(draw_rows(data.nrows, std::max(most, 1), random)),
      columns_(static_cast<std::size_t>(data.nvars)),
      y_(rows_.size()) {
  for (int k = 0; k < data.nvars; ++k) {
    columns_[k].reserve(rows_.size());
    for (int r : rows_) columns_[k].push_back(data.columns[k][r]);
    pointers_.push_back(columns_[k].data());
  }
  for (std::size_t j = 0; j < rows_.size(); ++j) y_[j] = data.target[rows_[j]];
  view_ = data;
  view_.columns = pointers_.data();
  view_.target = y_.data();
  view_.nrows = static_cast<int>(rows_.size());
  target_ = make_combination_target(y_.data(), view_.nrows);
}

double tuning_sample::bytes(int nvars, int nrows, int most) {
  const double rows = std::min(nrows, std::max(most, 1));
  // The row numbers (the whole list while drawing), the inputs, the target
  // and its centred copy.
  return 4.0 * nrows + 8.0 * rows * (nvars + 2) + 8.0 * nvars;
}

}  // namespace gepfit
