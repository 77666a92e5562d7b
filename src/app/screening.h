#ifndef GEPFIT_APP_SCREENING_H_
#define GEPFIT_APP_SCREENING_H_

#include <cstdio>
#include <optional>

#include "app/run_settings.h"
#include "data/dataset.h"
#include "keyfile/run_summary.h"

namespace gepfit {

// The fit of the target against one input variable alone.
struct single_fit {
  double rsquare = 0;
  char letter = 0;  // 0 while no variable beats the target
  double intercept = 0;
  double slope = 0;
};

// Fits the target against each input variable alone by least squares and
// prints every R-square on `out`. When one beats settings.r2_target
// (strictly), reports the best, the earliest letter among equals, with
// its fitted line and returns it: the run ends here. Needs at least one
// observation.
std::optional<single_fit> screen_variables(const run_settings& settings,
                                           const dataset& data,
                                           std::FILE* out);

// The run summary of a run that screening ended: no record, the input that
// met the target named as a gene of one symbol.
run_summary screening_summary(const run_settings& settings,
                              const dataset& data,
                              const single_fit& fit);

}  // namespace gepfit

#endif  // GEPFIT_APP_SCREENING_H_
