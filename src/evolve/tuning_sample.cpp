#include "evolve/tuning_sample.h"

#include <algorithm>
#include <numeric>

namespace gepfit {
namespace {

// SplitMix64: a small generator of its own, so that the sample depends on
// the seed alone and on no other stream's draws.
std::uint64_t next(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// `take` of the rows 0 .. nrows - 1, ascending: the first `take` places of
// a partial Fisher-Yates shuffle.
std::vector<int> draw_rows(int nrows, int take, std::uint32_t seed) {
  std::vector<int> rows(static_cast<std::size_t>(nrows));
  std::iota(rows.begin(), rows.end(), 0);
  if (take >= nrows) return rows;
  std::uint64_t state = seed;
  for (int k = 0; k < take; ++k) {
    const auto left = static_cast<std::uint64_t>(nrows - k);
    std::swap(rows[k], rows[k + static_cast<int>(next(state) % left)]);
  }
  rows.resize(static_cast<std::size_t>(take));
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace

tuning_sample::tuning_sample(const pass_data& data,
                             std::uint32_t seed,
                             int most)
    : rows_(draw_rows(data.nrows, std::max(most, 1), seed)),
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
