#ifndef GEPFIT_ISLANDS_INTERNAL_ERROR_FLOORS_H_
#define GEPFIT_ISLANDS_INTERNAL_ERROR_FLOORS_H_

namespace gepfit {

// The two floors of a model's error (1 - R-square), in one place.
//
// Noise-free data fitted by its exact law leave about 1e-31 unexplained,
// the rounding of the model's arithmetic: below this floor an error is
// rounding. Selection floors scores here, and a snapped number that
// leaves no more than this keeps the model's error.
constexpr double k_rounding_floor = 1e-28;

// Below this, far above rounding, models tie in the final choice (and a
// law counts as exact): the differences down there are rounding of larger
// models' longer arithmetic, which must not buy a larger model.
constexpr double k_tie_floor = 1e-20;

static_assert(k_rounding_floor < k_tie_floor);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_ERROR_FLOORS_H_
