#ifndef GEPFIT_CLI_EXTENDED_RUN_H_
#define GEPFIT_CLI_EXTENDED_RUN_H_

#include <cstdio>

#include "cli/run_settings.h"
#include "data/dataset.h"

namespace gepfit {

// The extended search over the dataset's inputs: prints its settings, each
// improvement, the final model and the Pareto front on `out`, and writes
// the key file. Returns the exit status.
int run_extended(const run_settings& settings,
                 const dataset& data,
                 std::FILE* out);

}  // namespace gepfit

#endif  // GEPFIT_CLI_EXTENDED_RUN_H_
