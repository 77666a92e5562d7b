#ifndef GEPFIT_PYTHON_FIT_RUN_H_
#define GEPFIT_PYTHON_FIT_RUN_H_

#include <string>
#include <vector>

#include "app/run_settings.h"
#include "data/dataset.h"
#include "python/background_run.h"
#include "python/progress_feed.h"

namespace gepfit {

// One model of the front of size against error.
struct front_entry {
  int size = 0;
  double error = 0.0;
  double rsquare = 0.0;
  std::string formula;  // over the inputs' names, every number in full
};

// What a fit leaves: the key file's bytes, as gepfit writes them for the
// same data and settings, and the front.
struct fit_result {
  std::string key;
  bool has_model = false;
  std::vector<front_entry> front;
};

// The run gepfit makes of `data` (whose header names the target and the
// inputs) with `settings`, without printing: screening, then the classic
// passes or the extended search. Throws std::invalid_argument for data the
// search cannot take, with gepfit's message.
fit_result fit_classic(const run_settings& settings,
                       dataset data,
                       const stop_flags& flags,
                       progress_feed& feed);
fit_result fit_extended(const run_settings& settings,
                        const dataset& data,
                        const stop_flags& flags,
                        progress_feed& feed);

// The data a fit takes: `nvars` input columns of `nrows` values each, one
// after the other in `inputs`, the target, and the names, target first.
dataset fit_dataset(const double* inputs,
                    const double* target,
                    int nrows,
                    int nvars,
                    std::vector<std::string> names);

}  // namespace gepfit

#endif  // GEPFIT_PYTHON_FIT_RUN_H_
