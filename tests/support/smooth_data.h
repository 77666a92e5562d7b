#ifndef GEPFIT_TESTS_SUPPORT_SMOOTH_DATA_H_
#define GEPFIT_TESTS_SUPPORT_SMOOTH_DATA_H_

#include "data/dataset.h"

namespace gepfit::testing {

// A dataset of `nvars` smooth inputs, sin(1.3 i + k) + k, and a target
// that follows the first input, without a header.
dataset smooth_data(int nvars, int nrows);

}  // namespace gepfit::testing

#endif  // GEPFIT_TESTS_SUPPORT_SMOOTH_DATA_H_
