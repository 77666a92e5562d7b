/*
 * Drives the classic search. run_passes checks a memory estimate, sets up the frame and reporter,
 * calls run_loop, and then prints the timing and saves the key file. run_loop repeats run_pass on
 * a column view of the dataset, links each pass's best formula into the keychain, and appends it
 * as a new variable. It stops at npass, at the variable limit, when there is no improvement, when
 * the target is reached, or when the stop flag is set. summary_of_loop turns the loop's outcome
 * into the summary the key file stores.
 */
#include "app/pass_loop.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/columns_view.h"
#include "app/console_report.h"
#include "app/exit_status.h"
#include "app/run_frame.h"
#include "app/run_record.h"
#include "classic/pass.h"
#include "classic/run_memory.h"
#include "expr/limits.h"
#include "keyfile/keychain.h"
#include "model/append_variable.h"
#include "runtime/interrupt.h"
#include "runtime/memory_probe.h"

namespace gepfit {
namespace {}  // namespace

pass_settings settings_for_pass(const run_settings& s,
                                const std::atomic<bool>* stop) {
  pass_settings p;
  // These are c_str() pointers into `s`'s strings, so `s` must outlive the returned settings and
  // keep those strings unchanged.
  p.functions1 = s.functions1.c_str();
  p.functions2 = s.functions2.c_str();
  p.max_iter = s.max_iter;
  p.head_length = s.head_length;
  p.popsize = s.popsize;
  p.threads = s.threads;
  p.verbose = s.verbose;
  p.crossover = s.crossover;
  p.inversion = s.inversion;
  p.mutation = s.mutation;
  p.cutoff = s.cutoff;
  p.r2_target = s.r2_target;
  p.reuse_scores = s.reuse_scores;
  p.scorer = s.scorer;
  p.stop.stop = stop;
  return p;
}

namespace {

// Everything the passes hold at once, the dataset grown by every variable
// they may append included.
bool run_fits_in_memory(const run_settings& s, const dataset& data) {
  run_size size;
  size.popsize = s.popsize;
  size.head_length = s.head_length;
  size.nrows = data.nrows;
  // Each pass appends at most one column. For example, 5 inputs and npass 3 size the run for 8
  // variables, unless k_max_variables is smaller.
  size.nvars = std::min(data.nvars + s.npass, k_max_variables);
  size.threads = s.threads;
  return memory_suffices(run_memory_bytes(size));
}

bool stopped(const std::atomic<bool>* stop) {
  // A null pointer means no stop was requested; the relaxed load reads only the flag itself.
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}

}  // namespace

loop_outcome run_loop(const run_settings& settings,
                      dataset& data,
                      scaled_gene& best,
                      keychain& chain,
                      pass_reporter& report,
                      const std::atomic<bool>* stop,
                      std::FILE* out) {
  random_stream rng(settings.seed);
  const pass_settings pass = settings_for_pass(settings, stop);
  loop_outcome outcome;
  double best_r2 = 0.0;
  // pass_no aliases outcome.appended, so the round number and the count of appended variables are
  // one value.
  int& pass_no = outcome.appended;
  while (pass_no < settings.npass) {
    // Checked before each pass, so append_variable never pushes the data past the limit.
    if (data.nvars >= k_max_variables) {
      std::fprintf(out,
                   "Cannot append more than %d variables. Quit at round %d.\n",
                   k_max_variables, pass_no);
      outcome.end = run_end::variable_limit;
      break;
    }
    // Rebuilt every round because append_variable changes the columns of `data`.
    const columns_view view(data);
    const int improvements = run_pass(pass, view.get(), best, rng, report);
    // Linked before the stop tests, so the chain also holds the pass that ends the loop.
    chain.append(best);
    // best_r2 starts at 0 and holds the last appended pass's R-square. For example, 0.80 followed
    // by a pass reaching 0.75 ends the loop.
    if (improvements == 0 || best_r2 > best.rsquare) {
      std::fprintf(out, "Cannot do better! Quit at round %d.\n", pass_no);
      outcome.end = run_end::cannot_do_better;
      break;
    }
    // Must be strictly above the target. That pass is not appended; summary_of_loop takes `best`
    // itself as the model instead.
    if (best.rsquare > settings.r2_target) {
      std::fprintf(out, "R-square target reached at round %d. Done.\n",
                   pass_no);
      outcome.end = run_end::target_reached;
      outcome.target_reached = true;
      break;
    }
    best_r2 = best.rsquare;
    append_variable(data, best, pass.functions1, pass.functions2);
    // The new variable is the last column, index nvars - 1.
    std::fprintf(out, "Round %d: new variable %c = %f * %s + (%f) appended. \n",
                 pass_no, terminal_letter(data.nvars - 1), best.slope,
                 best.gene.c_str(), best.intercept);
    ++pass_no;
    // The flag is read only after an append, so the reported round is the one just appended.
    if (stopped(stop)) {
      std::fprintf(out, "Interrupted. Quit at round %d.\n", pass_no - 1);
      break;
    }
  }
  // A flag set during a pass that ended the loop for another reason still overrides outcome.end.
  if (stopped(stop)) outcome.end = run_end::interrupted;
  return outcome;
}

run_summary summary_of_loop(const run_settings& settings,
                            const dataset& data,
                            const loop_outcome& outcome,
                            const scaled_gene& best) {
  run_summary summary = describe_run(settings, data);
  summary.end = outcome.end;
  if (outcome.target_reached) {
    summary.model_kind = final_model::target_pass;
    summary.model = best;
  } else if (outcome.appended > 0) {
    summary.model_kind = final_model::last_appended;
  }
  return summary;
}

int run_passes(const run_settings& settings,
               dataset& data,
               std::FILE* out,
               run_view& view) {
  // With npass 0 no population is built, so the estimate is skipped.
  if (settings.npass > 0 && !run_fits_in_memory(settings, data)) {
    std::fprintf(out,
                 "Not enough memory for a population of %d genes of %.0f "
                 "symbols.\n",
                 settings.popsize, 2.0 * settings.head_length + 1.0);
    return k_exit_failure;
  }
  scaled_gene best;  // an empty gene text until a pass records one
  const run_frame frame(settings.threads, second_interrupt::ends_program, out,
                        view);
  const int initial_nvars = data.nvars;
  console_reporter console(out);
  std::unique_ptr<pass_reporter> shown =
      view.passes(console, settings.progress);
  // The front end's reporter is used when the view supplies one; otherwise the console reports.
  pass_reporter& report = shown ? *shown : console;
  keychain chain;
  const loop_outcome outcome =
      run_loop(settings, data, best, chain, report, view.stop().stop, out);
  // The status line goes before the closing lines.
  shown.reset();

  frame.print_times();
  // The key file records the input count from before any append, how many variables were appended,
  // and the chain's first link.
  if (settings.has_outfile &&
      !frame.save(settings.outfile, initial_nvars, outcome.appended,
                  chain.first(),
                  summary_of_loop(settings, data, outcome, best))) {
    return k_exit_failure;
  }
  return frame.exit_status(true);
}

}  // namespace gepfit
