#ifndef GEPFIT_PYTHON_FIT_RUN_H_
#define GEPFIT_PYTHON_FIT_RUN_H_

#include <optional>
#include <string>
#include <vector>

#include "app/run_settings.h"
#include "data/dataset.h"
#include "python/background_run.h"
#include "python/progress_feed.h"
#include "python/python_view.h"

namespace gepfit {

// What a fit leaves: the run's exit status and console text, the key
// file's bytes when the run wrote one, and the extended search's front.
struct fit_result {
  int status = 0;
  std::string console;
  std::optional<std::string> key;
  std::vector<front_entry> front;
};

// Whether `data` can be fitted with `settings`, by the checks gepfit makes
// after reading its file; throws std::invalid_argument with gepfit's
// message when not. With `units`, every name gives its unit, `F[N]`, and
// loses it to data.units; without, a bracket is part of a name.
void check_fit_data(const run_settings& settings, dataset& data, bool units);

// The run gepfit makes of `data` (checked by check_fit_data; its header
// names the target and the inputs) with `settings`: screening, then the
// classic passes or the extended search, through the application layer,
// the key file written to a temporary folder and read back. The passes
// append their variables to `data`.
fit_result run_fit(run_settings settings,
                   dataset& data,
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
