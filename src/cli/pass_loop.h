#ifndef GEPFIT_CLI_PASS_LOOP_H_
#define GEPFIT_CLI_PASS_LOOP_H_

#include <cstdio>

#include "cli/run_settings.h"
#include "data/dataset.h"

namespace gepfit {

// Runs up to settings.npass GEP passes on `data`, appending each improved
// pass's scaled formula as a new input variable, prints the progress and
// timing on `out`, and writes the key file when an output path was given.
// Returns the exit status: success, failure when the population cannot be
// held or the key file cannot be written, 128 + the signal's number when a
// signal ended the run early.
int run_passes(const run_settings& settings, dataset& data, std::FILE* out);

}  // namespace gepfit

#endif  // GEPFIT_CLI_PASS_LOOP_H_
