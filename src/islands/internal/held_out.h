#ifndef GEPFIT_ISLANDS_INTERNAL_HELD_OUT_H_
#define GEPFIT_ISLANDS_INTERNAL_HELD_OUT_H_

#include <vector>

#include "islands/search.h"
#include "kernels/columns.h"

namespace gepfit {

// Whether a run of `rows` rows leaves rows out of its search.
bool holds_out_rows(int rows);

// Of rows 0 .. rows - 1, those left out (row i where i mod
// k_held_out_every is k_held_out_every - 1: a file sorted by any column
// spreads over both), or those searched.
std::vector<int> split_rows(int rows, bool held_out);

// The rows of a run: those searched, and those left out of the search
// with all of them (both null when none are left out).
struct run_rows {
  const data_columns& searched;
  const data_columns* held_out = nullptr;
  const data_columns* whole = nullptr;
  const data_columns& all() const { return whole ? *whole : searched; }
};

// A model's error on rows left out of its search.
struct validation_score {
  // The squared errors over the rows' total sum of squares about their
  // mean: 1 - R-square on them. Infinite when a prediction is not finite.
  double error = 0.0;
  // The standard error of that share, from the spread of the squares.
  double spread = 0.0;
};

// The score of `model`, as its coefficients stand, on `rows`.
validation_score score_held_out(const linear_model& model,
                                const data_columns& rows,
                                const search_options& settings);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_HELD_OUT_H_
