#ifndef GEPFIT_ISLANDS_INTERNAL_ROW_BATCH_H_
#define GEPFIT_ISLANDS_INTERNAL_ROW_BATCH_H_

#include <vector>

#include "islands/internal/row_copy.h"
#include "kernels/columns.h"
#include "kernels/least_squares.h"

namespace gepfit {

// Rows the islands rank their models on when the data has more than
// k_batch_threshold of them. A sum of squares over 4096 random rows is
// within a few percent of the whole data's (its relative spread is about
// sqrt(2 / 4096) for normal residuals), well inside the differences that
// selection acts on, and an exact law stays exact on any rows; what is
// printed, saved and kept in the front is scored again on every row.
constexpr int k_batch_rows = 4096;
// Up to twice the batch, all rows cost at most twice as much: no batch.
constexpr int k_batch_threshold = 2 * k_batch_rows;

// The islands' mini-batch of rows: a copy of k_batch_rows rows of the data
// with their target, drawn anew from the run's seed and the generation at
// which an epoch starts, so that a resumed or parallel run draws the same
// rows. Inactive (and empty) for data of no more than `threshold` rows.
// Its memory is allocated once: the views stay valid across draws.
class row_batch {
 public:
  row_batch(const data_columns& data,
            int seed,
            int rows = k_batch_rows,
            int threshold = k_batch_threshold);
  row_batch(const row_batch&) = delete;
  row_batch& operator=(const row_batch&) = delete;

  bool active() const { return active_; }
  // Draws the rows for the epoch that starts at `generation`; nothing
  // changes when they are already that epoch's.
  void draw(long generation);
  // Names the rows drawn (their epoch's generation + 1; 0 before any draw),
  // so that an island can tell that its scores are of other rows.
  long version() const { return version_; }

  const data_columns& data() const { return active_ ? copy_.data() : source_; }
  const combination_target& target() const { return copy_.target(); }
  // The data's rows it holds, ascending.
  const std::vector<int>& rows() const { return rows_; }

  // The bytes it holds for `nvars` inputs and `nrows` rows of data.
  static double bytes(int nvars, int nrows);

 private:
  const data_columns& source_;
  int seed_;
  bool active_;
  long drawn_for_ = -1;
  long version_ = 0;
  std::vector<int> rows_;
  std::vector<int> order_;  // the shuffle's working list
  row_copy copy_;
};

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_ROW_BATCH_H_
