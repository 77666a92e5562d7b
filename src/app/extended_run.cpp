/*
 * Runs the extended island search for one command line and reports it on `out`. run_extended turns
 * the settings into search options, adds the dimensional analysis of the data's units, checks
 * memory on every process, loads any checkpoint, prints the settings and the resume point, then
 * runs the search under a GSL error guard with a console reporter or the view's wrapper of it.
 * After the search it prints the outcome and the Pareto front, lets the leader write the key file,
 * and agrees with the other processes on the stopping signal before it picks the exit status. The
 * helpers either print one part of this report or gather one value from every process of a shared
 * run.
 */
#include "app/extended_run.h"

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/columns_view.h"
#include "app/exit_status.h"
#include "app/extended_checkpoint.h"
#include "app/extended_console.h"
#include "app/extended_mapping.h"
#include "app/gsl_error_guard.h"
#include "app/ranks_report.h"
#include "app/run_frame.h"
#include "app/run_record.h"
#include "expr/input_name.h"
#include "expr/limits.h"
#include "islands/search.h"
#include "runtime/interrupt.h"
#include "runtime/memory_probe.h"
#include "units/unit_analysis.h"

namespace gepfit {
namespace {

// Prints how the search ended, then the final model three ways: its compact formula, the formula
// as scored and, when it applies, the function of the target it was found as a law of. It also
// says why that model was picked and lists the Pareto front.
void print_outcome(const search_result& r,
                   const search_options& s,
                   const dataset& data,
                   const std::vector<std::string>& names,
                   std::FILE* out) {
  // Each way of ending has its own line; only target_reached reports target_generation, and the
  // others report r.generations.
  switch (r.end) {
    case search_end::target_reached:
      std::fprintf(out, "R-square target reached at generation %ld.\n",
                   r.target_generation);
      break;
    case search_end::interrupted:
      std::fprintf(out, "Interrupted at generation %ld.\n", r.generations);
      break;
    // Both numbers are printed, so a search that last improved at generation 300 and quit at 800
    // shows how long it went without gain.
    case search_end::stagnated:
      std::fprintf(out,
                   "Cannot do better since generation %ld. Quit at "
                   "generation %ld.\n",
                   r.last_improvement.generation, r.generations);
      break;
    case search_end::time_limit:
      std::fprintf(out, "Time limit reached after %ld generations.\n",
                   r.generations);
      break;
    case search_end::generation_limit:
      std::fprintf(out,
                   "Cannot meet the R-square target of %.5f in %ld "
                   "generations.\n",
                   s.r2_target, r.generations);
      break;
  }
  // An empty coefficient vector marks a search that scored nothing, so there is no formula or
  // front worth printing.
  if (r.best.model.coefficients.empty()) {
    std::fprintf(out, "No model scored.\n");
    return;
  }
  std::fprintf(out, "Final model: R-square = %.15f, size %d\n",
               r.best.model.rsquare, r.best.size);
  std::fprintf(out, "  %s\n", model_text(r.best, s, names).c_str());
  std::fprintf(out, "  as scored: %s\n",
               scored_model_text(r.best, s, names).c_str());
  // found_as is set for a model found as a law of a transformed target; found_as_text names that
  // function over the header's names.
  if (r.best.found_as) {
    std::fprintf(out, "  (found as a law of %s)\n",
                 found_as_text(r.best, data, names).c_str());
  }
  // With held-out rows, the note gives the validation R-square and the spacing k_held_out_every.
  // Otherwise the BIC note appears only when the chosen size differs from the size of the last
  // improvement.
  if (r.validation_rows > 0) {
    std::fprintf(out,
                 "  (of the Pareto front by its R-square of %.6f on the %d "
                 "rows left out of the search, every %dth; then fitted on "
                 "all rows)\n",
                 r.validation_rsquare, r.validation_rows, k_held_out_every);
  } else if (r.best.size != r.last_improvement.size) {
    std::fprintf(out,
                 "  (of the Pareto front by the Bayesian information "
                 "criterion, over the last improvement of size %d)\n",
                 r.last_improvement.size);
  }
  std::fprintf(out, "Pareto front (size, 1 - R-square, model; * final):\n");
  // A front entry is starred when its size equals the final model's size.
  for (const scored_model& m : r.front) {
    std::fprintf(out, "%c %4d  %.3e  %s\n", m.size == r.best.size ? '*' : ' ',
                 m.size, m.error, model_text(m, s, names).c_str());
  }
}

// The limits of the run: generations, passes and time.
void print_limits(const search_options& s, std::FILE* out) {
  // Zero or a negative limit reads as "no limit": a max_iter of 500 prints "500" and one of 0
  // prints "no limit".
  const auto limit = [](long value) {
    return value > 0 ? std::to_string(value) : std::string("no limit");
  };
  std::fprintf(out, "Max generations = %s, passes = %s, ",
               limit(s.max_iter).c_str(), limit(s.npass).c_str());
  // The time limit appears only when it is positive, shown in seconds as a double whatever the
  // duration's own tick.
  if (s.time_limit.count() > 0) {
    std::fprintf(out, "time limit = %g s, ",
                 std::chrono::duration<double>(s.time_limit).count());
  }
  std::fprintf(out, "R-square target = %.5f, seed = %d\n", s.r2_target, s.seed);
}

// Where a resumed run goes on from, in a line; false, said, for a state
// the search would refuse.
bool print_resume_point(const search_options& s,
                        const std::string& state,
                        const std::string& file,
                        std::FILE* out) {
  // resume_point_of throws invalid_argument for a state the search would refuse, so the refusal is
  // printed here before any search starts.
  resume_point point;
  try {
    point = resume_point_of(state, s);
  } catch (const std::invalid_argument& refused) {
    std::fprintf(out, "Cannot resume from %s: %s.\n", file.c_str(),
                 refused.what());
    return false;
  }
  // An empty search name means the state was saved after the searches, at the final choice between
  // them.
  if (point.search.empty()) {
    std::fprintf(out,
                 "Resuming from %s after generation %ld, at the final "
                 "choice.\n",
                 file.c_str(), point.generation);
  } else {
    std::fprintf(out,
                 "Resuming from %s at generation %ld, in the search of "
                 "%s.\n",
                 file.c_str(), point.generation, point.search.c_str());
  }
  return true;
}

// The signal that stopped any process of the run, the lowest rank's, so
// that every process ends with the same status; 0 for none.
int shared_signal(const run_context& context, const run_view& view) {
  // Outside a shared run the local signal is the answer.
  const int mine = view.signal();
  if (!context.shared()) return mine;
  // The first nonzero entry in the gathered list wins: if the lists holds "0", "15" and "2", every
  // process returns 15.
  for (const std::string& said :
       context.exchange->all_gather(std::to_string(mine))) {
    if (said != "0") return std::stoi(said);
  }
  return 0;
}

// Whether any process of the run says yes.
bool any_process(bool yes, const run_context& context) {
  // One process saying "1" makes every process return true, so all of them take the same branch.
  if (!context.shared()) return yes;
  for (const std::string& said :
       context.exchange->all_gather(std::string(1, yes ? '1' : '0'))) {
    if (said == "1") return true;
  }
  return false;
}

}  // namespace

int run_extended(const run_settings& settings,
                 const dataset& data,
                 std::FILE* out,
                 const run_context& context,
                 run_view& view) {
  // Start from the options the command line asks for; the unit analysis below adds to them.
  search_options search = search_options_for(settings);
  std::optional<unit_analysis> units;
  // Units are analysed only when the data file gave them. Their powers and the dimensions of the
  // inputs are passed on to the search.
  if (!data.units.empty()) {
    units = analyse_units(data.units, data.nvars, k_max_target_power);
    search.unit_powers = units->search_powers;
    search.unit_dimensions.assign(units->inputs.begin(), units->inputs.end());
    // Like terms of pure coefficients, where the inputs can make the
    // target's unit without a constant that has one.
    if (units->groups.has_scale) search.target_dimension = units->target;
  }
  search_links links;
  links.stop = view.stop();
  links.exchange = context.exchange;
  // The data's own size is 8 bytes per value for the target and each input: 3 inputs over 1000
  // rows gives 8 * 4 * 1000 = 32000 bytes.
  const double data_bytes =
      8.0 * static_cast<double>(data.nvars + 1) * data.nrows;
  // The memory check goes through any_process, so when one process lacks memory every process
  // stops here together.
  if (any_process(!memory_suffices(data_bytes + search_bytes(search, data.nvars,
                                                             data.nrows)),
                  context)) {
    std::fprintf(out,
                 "Not enough memory for %d island%s of %d chromosomes of %d "
                 "genes.\n",
                 search.islands, search.islands == 1 ? "" : "s", search.popsize,
                 search.genes);
    return k_exit_failure;
  }
  // The keeper loads a saved state into links.resume; a failed load ends the run before anything
  // is printed about the search.
  checkpoint_keeper checkpoints(settings, data, context, out);
  if (!checkpoints.load(links.resume)) return k_exit_failure;
  links.checkpoint = checkpoints.writer();
  const run_frame frame(settings.threads, second_interrupt::hurries, out, view,
                        context.exchange);
  std::fprintf(out,
               "Extended search: %d island%s of %d, %d genes of head %d, %d "
               "constants per gene\n",
               search.islands, search.islands == 1 ? "" : "s", search.popsize,
               search.genes, search.head, search.constants);
  // Idle ranks are reported only when the run is shared across processes.
  if (context.shared()) {
    print_idle_ranks(out, search.islands, context.exchange->ranks());
  }
  std::fprintf(out, "1-operand functions: %s, 2-operand functions: %s\n",
               search.functions1.c_str(), search.functions2.c_str());
  print_limits(search, out);
  const std::vector<std::string> names = search_input_names(data);
  // The units and the analysis are printed only when units were read, with the target named in
  // console form.
  if (units) {
    const std::string target = console_name(data.names[0]);
    std::fprintf(out, "Units: %s\n",
                 units_text(data.units, target, names).c_str());
    std::fprintf(out, "Dimensional analysis: %s\n",
                 analysis_text(*units, target, names).c_str());
  }
  // A state is checked only when one was loaded, and a refused one ends the run with a failure.
  if (!links.resume.empty() &&
      !print_resume_point(search, links.resume, settings.resume, out)) {
    return k_exit_failure;
  }
  // The settings are flushed so they reach `out` before the search's own reports.
  std::fflush(out);

  const columns_view columns(data);
  search_result result;
  {
    // The constant tuning's solver reports singular steps by status; GSL's
    // default handler would abort the program on them.
    const gsl_error_guard gsl_errors;
    // The console prints improvements. When the view returns a wrapper, reports go through it;
    // otherwise they go straight to the console.
    extended_console console(search, data, names, settings.verbose, out,
                             view.status(settings.progress));
    std::unique_ptr<search_reporter> shown = view.search(console);
    search_reporter& report = shown ? *shown : console;
    try {
      // Without a resume state an invalid_argument is not a refused checkpoint, so it is rethrown.
      result = run_search(search, columns.get(), report, links);
    } catch (const std::invalid_argument& refused) {
      // A checkpoint of other settings: every process refuses it alike.
      if (links.resume.empty()) throw;
      std::fprintf(out, "Cannot resume from %s: %s.\n", settings.resume.c_str(),
                   refused.what());
      return k_exit_failure;
    }
  }
  print_outcome(result, search, data, names, out);
  view.found(result, search, names);
  frame.print_times();

  bool saved = true;
  // Only the leader writes the key file, and only when an outfile was given.
  if (settings.has_outfile && context.leader()) {
    const run_summary summary = extended_summary(settings, data, result);
    saved = frame.save(settings.outfile, data.nvars, 0, nullptr, summary);
  }
  // Every process, the leader too when its key file failed, takes part
  // in agreeing on the signal that stopped the run.
  const int signal = shared_signal(context, view);
  // A failed save decides the status first, then a stopping signal as 128 plus its number (signal
  // 2 gives 130), and then whether a model was scored and every checkpoint was written.
  if (!saved) return k_exit_failure;
  if (signal != 0) return 128 + signal;
  // A search that scored no model did not do its job.
  return !result.best.model.coefficients.empty() && !checkpoints.failed()
             ? k_exit_success
             : k_exit_failure;
}

}  // namespace gepfit
