#include "islands/internal/row_batch.h"

#include <algorithm>
#include <cstdint>

#include "islands/internal/island_random.h"

namespace gepfit {

namespace {

// The rows a batch takes of the data: none when it is not active.
int batch_rows(const data_columns& data, int rows, bool active) {
  return active ? std::max(std::min(rows, data.nrows), 1) : 0;
}

}  // namespace

row_batch::row_batch(const data_columns& data,
                     int seed,
                     int rows,
                     int threshold)
    : source_(data),
      seed_(seed),
      active_(data.nrows > threshold),
      rows_(static_cast<std::size_t>(batch_rows(data, rows, active_))),
      order_(active_ ? static_cast<std::size_t>(data.nrows) : 0),
      copy_(data, batch_rows(data, rows, active_)) {}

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
  // Ascending, so that the copy reads the columns forwards.
  draw_rows(random, order_, rows_);
  copy_.fill(source_, rows_);
}

double row_batch::bytes(int nvars, int nrows) {
  if (nrows <= k_batch_threshold) return 0.0;
  // The shuffle's list of every row, the rows kept, the inputs, the target
  // and its centred copy.
  return 4.0 * nrows + 4.0 * k_batch_rows + 8.0 * k_batch_rows * (nvars + 2) +
         8.0 * nvars;
}

}  // namespace gepfit
