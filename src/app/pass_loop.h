#ifndef GEPFIT_APP_PASS_LOOP_H_
#define GEPFIT_APP_PASS_LOOP_H_

#include <atomic>
#include <cstdio>

#include "app/run_settings.h"
#include "app/run_view.h"
#include "classic/pass.h"
#include "data/dataset.h"
#include "keyfile/keychain.h"
#include "keyfile/run_summary.h"

namespace gepfit {

// Runs up to settings.npass GEP passes on `data`, appending each improved
// pass's scaled formula as a new input variable, prints the progress and
// timing on `out`, and writes the key file when an output path was given.
// Returns the exit status: success, failure when the population cannot be
// held or the key file cannot be written, 128 + the signal's number when a
// signal ended the run early.
int run_passes(const run_settings& settings,
               dataset& data,
               std::FILE* out,
               run_view& view);

// One pass's settings as the command line gives them; `stop` ends a pass
// after its generation (null: never).
pass_settings settings_for_pass(const run_settings& settings,
                                const std::atomic<bool>* stop);

// How the loop of passes ended.
struct loop_outcome {
  run_end end = run_end::iteration_limit;
  int appended = 0;  // passes whose variable was appended
  bool target_reached = false;
};

// The passes themselves, without the run around them: each evolves, is
// linked into `chain`, and then stops the loop or appends its variable to
// `data`; `best` ends as the last pass's formula. The round lines go to
// `out`; a set `stop` ends the loop after the pass it ends.
loop_outcome run_loop(const run_settings& settings,
                      dataset& data,
                      scaled_gene& best,
                      keychain& chain,
                      pass_reporter& report,
                      const std::atomic<bool>* stop,
                      std::FILE* out);

// What the key file keeps of the loop: the pass that beat the target, or
// else the last appended variable, as the final model.
run_summary summary_of_loop(const run_settings& settings,
                            const dataset& data,
                            const loop_outcome& outcome,
                            const scaled_gene& best);

}  // namespace gepfit

#endif  // GEPFIT_APP_PASS_LOOP_H_
