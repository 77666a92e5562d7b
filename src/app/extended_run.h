#ifndef GEPFIT_APP_EXTENDED_RUN_H_
#define GEPFIT_APP_EXTENDED_RUN_H_

#include <cstdio>

#include "app/run_context.h"
#include "app/run_settings.h"
#include "app/run_view.h"
#include "data/dataset.h"

namespace gepfit {

// The extended search over the dataset's inputs: prints its settings, each
// improvement, the final model and the Pareto front on `out`, and writes
// the key file. Returns the exit status. In a shared run every process
// calls it with the same settings and data; the leader alone writes files.
// `view` stops the run and shows its progress.
int run_extended(const run_settings& settings,
                 const dataset& data,
                 std::FILE* out,
                 const run_context& context,
                 run_view& view);

}  // namespace gepfit

#endif  // GEPFIT_APP_EXTENDED_RUN_H_
