#ifndef GEPFIT_DATA_INPUT_CHECK_H_
#define GEPFIT_DATA_INPUT_CHECK_H_

#include "data/dataset.h"

namespace gepfit {

// Why a dataset cannot feed the extended search, whose least-squares fit
// needs finite values and a target that varies.
enum class input_fault {
  none,
  too_few_rows,       // fewer than two observations
  target_not_finite,  // NaN or an infinity in the target
  input_not_finite,   // NaN or an infinity in an input column
  constant_target,    // every observation has the same target
  // The target's spread, the sum of its squared deviations, overflows or
  // underflows double precision: no R-square can be computed.
  target_out_of_range,
};

struct input_verdict {
  input_fault fault = input_fault::none;
  int row = 0;      // the observation at fault, from 1; 0 when none is
  int column = -1;  // the input column at fault, from 0; -1 when none is
};

// The first fault of `data`, in the order of input_fault: the target is
// checked before the inputs, an input column before the next, and within
// a column the first row counts.
input_verdict check_search_input(const dataset& data);

}  // namespace gepfit

#endif  // GEPFIT_DATA_INPUT_CHECK_H_
