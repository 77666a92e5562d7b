#include "islands/internal/row_batch.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "islands/internal/island_random.h"

namespace gepfit {

row_batch::row_batch(const data_columns& data,
                     int seed,
                     int rows,
                     int threshold)
    : source_(data), seed_(seed), active_(data.nrows > threshold) {
  view_ = data;
  if (!active_) return;
  const int take = std::max(std::min(rows, data.nrows), 1);
  rows_.resize(static_cast<std::size_t>(take));
  order_.resize(static_cast<std::size_t>(data.nrows));
  columns_.resize(static_cast<std::size_t>(data.nvars));
  for (int k = 0; k < data.nvars; ++k) {
    columns_[k].resize(rows_.size());
    pointers_.push_back(columns_[k].data());
  }
  y_.resize(rows_.size());
  view_.columns = pointers_.data();
  view_.target = y_.data();
  view_.nrows = take;
}

void row_batch::draw(long generation) {
  if (!active_ || generation == drawn_for_) return;
  drawn_for_ = generation;
  // Named by its generation, not counted: a search resumed from a saved
  // state draws fewer batches than the run it continues, and an island's
  // saved version must still tell a new batch from the one it saw.
  version_ = generation + 1;
  // A stream of its own for each epoch: the seed's 32 bits and the
  // generation, mixed by the generator's seeding.
  const std::uint64_t key =
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed_)) << 32) ^
      static_cast<std::uint64_t>(generation) ^ 0x6261746368ULL;  // "batch"
  island_random random = island_random::seeded(key);
  // The first places of a partial Fisher-Yates shuffle, ascending, so that
  // the copy reads the columns forwards.
  std::iota(order_.begin(), order_.end(), 0);
  const int n = source_.nrows;
  const int take = static_cast<int>(rows_.size());
  for (int k = 0; k < take; ++k) {
    std::swap(order_[k], order_[k + random.index_below(n - k)]);
  }
  std::copy_n(order_.begin(), take, rows_.begin());
  std::sort(rows_.begin(), rows_.end());
  for (int k = 0; k < source_.nvars; ++k) {
    for (int j = 0; j < take; ++j)
      columns_[k][j] = source_.columns[k][rows_[j]];
  }
  for (int j = 0; j < take; ++j) y_[j] = source_.target[rows_[j]];
  target_ = make_combination_target(y_.data(), take);
}

double row_batch::bytes(int nvars, int nrows) {
  if (nrows <= k_batch_threshold) return 0.0;
  // The shuffle's list of every row, the rows kept, the inputs, the target
  // and its centred copy.
  return 4.0 * nrows + 4.0 * k_batch_rows + 8.0 * k_batch_rows * (nvars + 2) +
         8.0 * nvars;
}

}  // namespace gepfit
