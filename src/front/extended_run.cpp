/*
 * Runs the extended search on a dataset. It first checks that the data and the search fit in
 * memory, then prints the settings and runs extended_search with a console reporter. Afterwards it
 * prints why the search stopped, the final model, its Pareto front and the CPU and wall times.
 * When an outfile is set, it saves a run summary through save_key_file. The exit status is failure
 * when memory or the save falls short; otherwise it is success, or 128 plus the signal when an
 * interrupt arrived.
 */
#include "front/extended_run.h"

#include <omp.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "evolve/extended_search.h"
#include "evolve/interrupt.h"
#include "evolve/run_memory.h"
#include "expr/limits.h"
#include "front/exit_status.h"
#include "front/pass_view.h"
#include "front/run_record.h"
#include "front/terminal_line.h"

namespace gepfit {
namespace {

search_settings settings_for_search(const run_settings& s) {
  search_settings x;
  x.genes = s.genes;
  x.head = s.head_length;
  x.constants = s.constants;
  x.tune_steps = s.tune;
  x.islands = s.islands;
  x.popsize = s.popsize;
  x.max_iter = s.max_iter;
  x.npass = s.npass;
  x.r2_target = s.r2_target;
  x.threads = s.threads;
  x.seed = s.seed;
  x.functions1 = s.functions1;
  x.functions2 = s.functions2;
  return x;
}

// Spells input k as its one-character terminal letter; model_formula is handed this to name each
// variable it prints.
std::string letter(int k) { return std::string(1, terminal_letter(k)); }

std::string formula(const found_model& m,
                    const search_settings& s,
                    int nvars) {
  return model_formula(m.model, nvars, s.functions1.c_str(),
                       s.functions2.c_str(), letter);
}

// Prints the improvements and, on a terminal, a status line of the
// generation and the islands' best R-squares that it erases before every
// printed line.
class extended_console : public search_reporter {
 public:
  // A terminal line is made only when a terminal stream is given; otherwise line_ stays empty and
  // progressed never draws.
  extended_console(const search_settings& s, int nvars, int verbose,
                   std::FILE* out, std::FILE* terminal)
      : s_(s), nvars_(nvars), verbose_(verbose), out_(out) {
    if (terminal != nullptr) line_.emplace(terminal);
  }

  void improved(const found_model& m) override {
    // At verbosity 0 improvements are not printed at all.
    if (verbose_ < 1) return;
    // Erases the status line first so the improvement does not share a row with it.
    if (line_) line_->erase();
    std::fprintf(out_, "Generation %ld: R-square = %.15f, size %d: %s\n",
                 m.generation, m.model.rsquare, m.size,
                 formula(m, s_, nvars_).c_str());
    // Flushed so each improvement shows at once, even when out is a file or a pipe.
    std::fflush(out_);
  }

  void progressed(long generation,
                  const std::vector<double>& island_best) override {
    const auto now = terminal_line::clock::now();
    // Draws only when the line reports itself due at this moment, not on every generation.
    if (!line_ || !line_->due(now)) return;
    // island_best must hold at least one value, since best starts from the first island.
    double best = island_best.front();
    std::string islands;
    for (double r : island_best) {
      if (r > best) best = r;
      char text[32];
      // Each island adds a field such as " 0.9877" for 0.98765; 32 bytes is ample.
      std::snprintf(text, sizeof text, " %.4f", r);
      islands += text;
    }
    // Out of the generations every pass may run, when they are limited.
    const std::string limit =
        s_.max_iter < 0 ? "" : "/" + std::to_string(s_.max_iter * s_.npass);
    char head[96];
    std::snprintf(head, sizeof head,
                  "generation %ld%s  best R-square %.6f  islands", generation,
                  limit.c_str(), best);
    char tail[32];
    std::snprintf(tail, sizeof tail, "  %.1f s",
                  std::chrono::duration<double>(now - start_).count());
    // Head, each island's R-square, then the seconds since the console was made.
    line_->draw(head + islands + tail, now);
  }

 private:
  // Held by reference, so the console must not outlive the settings it was built from.
  const search_settings& s_;
  int nvars_;
  int verbose_;
  std::FILE* out_;
  std::optional<terminal_line> line_;  // on a terminal only
  // Taken at construction, just before the search starts, so the elapsed time covers the search.
  terminal_line::clock::time_point start_ = terminal_line::clock::now();
};

// Maps the search's ending onto the run_end kept in the key file; stagnation becomes
// cannot_do_better, and the generation limit falls through to iteration_limit.
run_end end_of(search_end end) {
  switch (end) {
    case search_end::target_reached:
      return run_end::target_reached;
    case search_end::interrupted:
      return run_end::interrupted;
    case search_end::stagnated:
      return run_end::cannot_do_better;
    case search_end::generation_limit:
      break;
  }
  return run_end::iteration_limit;
}

void print_outcome(const search_result& r,
                   const search_settings& s,
                   int nvars,
                   std::FILE* out) {
  switch (r.end) {
    case search_end::target_reached:
      std::fprintf(out, "R-square target reached at generation %ld.\n",
                   r.best.generation);
      break;
    case search_end::interrupted:
      std::fprintf(out, "Interrupted at generation %ld.\n", r.generations);
      break;
    case search_end::stagnated:
      std::fprintf(out,
                   "Cannot do better since generation %ld. Quit at "
                   "generation %ld.\n",
                   r.best.generation, r.generations);
      break;
    case search_end::generation_limit:
      std::fprintf(out,
                   "Cannot meet the R-square target of %.5f in %ld "
                   "generations.\n",
                   s.r2_target, r.generations);
      break;
  }
  // An empty coefficient list marks that no model was ever scored, so there is no final model or
  // front to print.
  if (r.best.model.coefficients.empty()) {
    std::fprintf(out, "No model scored.\n");
    return;
  }
  std::fprintf(out, "Final model: R-square = %.15f, size %d\n",
               r.best.model.rsquare, r.best.size);
  std::fprintf(out, "  %s\n", formula(r.best, s, nvars).c_str());
  std::fprintf(out, "Pareto front (size, 1 - R-square, model):\n");
  for (const found_model& m : r.front) {
    // Each front entry shows its size, its error (1 - R-square, as the heading says) and its
    // formula.
    std::fprintf(out, "  %4d  %.3e  %s\n", m.size, m.error,
                 formula(m, s, nvars).c_str());
  }
}

}  // namespace

int run_extended(const run_settings& settings,
                 const dataset& data,
                 std::FILE* out) {
  const search_settings search = settings_for_search(settings);
  // Eight bytes per double, for the target and each input over every row; for example, 3 inputs
  // and 1000 rows give 8 * 4 * 1000 = 32000.
  const double data_bytes =
      8.0 * static_cast<double>(data.nvars + 1) * data.nrows;
  // Checked before anything about the run is printed, so an oversized search fails at once.
  if (!memory_suffices(data_bytes + extended_search_bytes(
                                        search, data.nvars, data.nrows))) {
    std::fprintf(out,
                 "Not enough memory for %d islands of %d chromosomes of %d "
                 "genes.\n",
                 search.islands, search.popsize, search.genes);
    return k_exit_failure;
  }
  std::fprintf(out, "Using %d of the %d processors on this machine.\n",
               settings.threads, omp_get_num_procs());
  std::fprintf(out,
               "Extended search: %d islands of %d, %d genes of head %d, %d "
               "constants per gene\n",
               search.islands, search.popsize, search.genes, search.head,
               search.constants);
  std::fprintf(out, "1-operand functions: %s, 2-operand functions: %s\n",
               search.functions1.c_str(), search.functions2.c_str());
  std::fprintf(out,
               "Max generations = %ld, passes = %d, R-square target = %.5f, "
               "seed = %d\n",
               search.max_iter, search.npass, search.r2_target, search.seed);
  std::fflush(out);
  const double wall_start = omp_get_wtime();
  const std::clock_t cpu_start = std::clock();
  // Installed before the search starts, so an interrupt during it can later be read back by
  // interrupt_signal for the exit status.
  install_interrupt_handlers();

  // The view must outlive the search, because view.get() hands the search the dataset's columns.
  const pass_view view(data);
  search_result result;
  {
    // The status line needs both a progress request and stderr being a terminal; otherwise the
    // console gets nullptr.
    const bool tty = settings.progress && isatty(fileno(stderr));
    extended_console console(search, data.nvars, settings.verbose, out,
                             tty ? stderr : nullptr);
    result = extended_search(search, view.get(), console);
  }
  print_outcome(result, search, data.nvars, out);
  const double cpu_seconds =
      static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  std::fprintf(out, "CPU time %.1f seconds. Wall time %.1f seconds. \n",
               cpu_seconds, omp_get_wtime() - wall_start);

  if (settings.has_outfile) {
    run_summary summary = describe_run(settings, data);
    summary.end = end_of(result.end);
    summary.search = extended_search_text(settings);
    // The model kind and model are set only when one was scored; otherwise the summary keeps what
    // describe_run gave it.
    if (!result.best.model.coefficients.empty()) {
      summary.model_kind = final_model::extended;
      summary.extended = result.best.model;
    }
    // An extended run has no pass chain, hence 0 passes and nullptr.
    if (!save_key_file(settings.outfile, data.nvars, 0, nullptr, summary,
                       out)) {
      return k_exit_failure;
    }
  }
  const int signal = interrupt_signal();
  // Follows the shell's 128 + signal rule; for example, SIGINT (2) gives 130.
  return signal == 0 ? k_exit_success : 128 + signal;
}

}  // namespace gepfit
