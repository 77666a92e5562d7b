#include "islands/internal/tuning_sample.h"

#include <algorithm>

namespace gepfit {

tuning_sample::tuning_sample(const data_columns& data,
                             island_random random,
                             int most)
    : rows_(static_cast<std::size_t>(std::min(data.nrows, std::max(most, 1)))),
      copy_(data, static_cast<int>(rows_.size())) {
  std::vector<int> order(static_cast<std::size_t>(data.nrows));
  draw_rows(random, order, rows_);
  copy_.fill(data, rows_);
}

double tuning_sample::bytes(int nvars, int nrows, int most) {
  const double rows = std::min(nrows, std::max(most, 1));
  // The row numbers (the whole list while drawing), the inputs, the target
  // and its centred copy.
  return 4.0 * nrows + 8.0 * rows * (nvars + 2) + 8.0 * nvars;
}

}  // namespace gepfit
