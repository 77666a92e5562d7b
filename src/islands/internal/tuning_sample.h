#ifndef GEPFIT_ISLANDS_INTERNAL_TUNING_SAMPLE_H_
#define GEPFIT_ISLANDS_INTERNAL_TUNING_SAMPLE_H_

#include <cstdint>
#include <vector>

#include "islands/internal/island_random.h"
#include "islands/internal/row_copy.h"
#include "kernels/columns.h"
#include "kernels/least_squares.h"

namespace gepfit {

// The most rows the constant tuning fits on: its solver holds a Jacobian
// of rows x constants, and a few thousand rows place a constant as well as
// a million. What it finds is scored again on every row.
constexpr int k_tuning_rows = 2000;

// A fixed subset of the data's rows for the constant tuning, drawn once
// from `random`, a stream of its own (every row, in order, when there are no
// more than `most`), copied with its target so that it is read like the data.
class tuning_sample {
 public:
  tuning_sample(const data_columns& data,
                island_random random,
                int most = k_tuning_rows);
  tuning_sample(const tuning_sample&) = delete;
  tuning_sample& operator=(const tuning_sample&) = delete;

  const data_columns& data() const { return copy_.data(); }
  const combination_target& target() const { return copy_.target(); }
  // The rows of the data it holds, ascending.
  const std::vector<int>& rows() const { return rows_; }

  // The bytes it holds for `nvars` inputs and `nrows` rows of data.
  static double bytes(int nvars, int nrows, int most = k_tuning_rows);

 private:
  std::vector<int> rows_;
  row_copy copy_;
};

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_TUNING_SAMPLE_H_
