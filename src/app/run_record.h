#ifndef GEPFIT_APP_RUN_RECORD_H_
#define GEPFIT_APP_RUN_RECORD_H_

#include <cstdio>
#include <string>

#include "app/run_settings.h"
#include "data/dataset.h"
#include "keyfile/keychain.h"
#include "keyfile/run_summary.h"

namespace gepfit {

// The part of a run's summary that the run's settings and data decide: the
// symbol sets, the header's names, the program's version and the settings.
// How the run ended and its final model are left for the caller.
run_summary describe_run(const run_settings& settings, const dataset& data);

// Writes the key file at `path`: the first `npass` records from `first`,
// then `summary`. A Ctrl-C meanwhile waits until the file is in place.
// Reports a failure on `out` and returns false.
bool save_key_file(const std::string& path,
                   int initial_nvars,
                   int npass,
                   const key_link* first,
                   const run_summary& summary,
                   std::FILE* out);

}  // namespace gepfit

#endif  // GEPFIT_APP_RUN_RECORD_H_
