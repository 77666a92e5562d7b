/*
 * Runs the pass loop. Each pass evolves over the current dataset and records its best in a
 * keychain; when it improved, the pass appends that gene's scaled values as a new input for the
 * next pass. The loop stops at npass, at the variable limit, when a pass gains nothing, when the
 * R-square target is exceeded, or on an interrupt. It then reports the times and, with an outfile,
 * writes the chain with the original variable count and the number of passes that appended a
 * variable.
 */
#include "front/pass_loop.h"

#include <omp.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "evolve/evolve.h"
#include "evolve/interrupt.h"
#include "evolve/run_memory.h"
#include "expr/limits.h"
#include "front/exit_status.h"
#include "keychain/append_variable.h"
#include "keychain/key_file.h"
#include "keychain/keychain.h"

namespace gepfit {
namespace {

pass_settings settings_for_pass(const run_settings& s) {
  pass_settings p;
  // These point into s's strings, so s must outlive the pass settings.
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
  return p;
}

// Everything the passes hold at once, the dataset grown by every variable
// they may append included.
bool run_fits_in_memory(const run_settings& s, const dataset& data) {
  run_size size;
  size.popsize = s.popsize;
  size.head_length = s.head_length;
  size.nrows = data.nrows;
  // One more variable per pass, capped; for example, 5 inputs and 3 passes are sized for 8.
  size.nvars = std::min(data.nvars + s.npass, k_max_variables);
  size.threads = s.threads;
  return memory_suffices(run_memory_bytes(size));
}

// What a pass reads of the dataset: its columns in place, through a list
// of pointers to them, and the letters that name them. Valid while the
// dataset is unchanged.
class pass_view {
 public:
  // Holds a reference to the dataset and pointers into its columns, so it has to be rebuilt after
  // each append.
  explicit pass_view(const dataset& data)
      : data_(data), terminals_(make_terminals(data.nvars)) {
    for (const auto& column : data.columns) columns_.push_back(column.data());
  }

  pass_data get() const {
    return {terminals_.c_str(), columns_.data(), data_.target.data(),
            data_.nrows, data_.nvars};
  }

 private:
  const dataset& data_;
  std::string terminals_;
  std::vector<const double*> columns_;
};

}  // namespace

int run_passes(const run_settings& settings, dataset& data, std::FILE* out) {
  // With no passes nothing is run, so the check is skipped.
  if (settings.npass > 0 && !run_fits_in_memory(settings, data)) {
    std::fprintf(out,
                 "Not enough memory for a population of %d genes of %.0f "
                 "symbols.\n",
                 settings.popsize, 2.0 * settings.head_length + 1.0);
    return k_exit_failure;
  }
  key_record best;  // an empty gene text until a pass records one
  std::fprintf(out, "Using %d of the %d processors on this machine.\n",
               settings.threads, omp_get_num_procs());
  const double wall_start = omp_get_wtime();
  const std::clock_t cpu_start = std::clock();

  install_interrupt_handlers();
  random_stream rng(settings.seed);
  const pass_settings pass = settings_for_pass(settings);
  // Kept because data.nvars grows with each append, while the key file needs the starting count.
  const int initial_nvars = data.nvars;
  keychain chain;
  double best_r2 = 0.0;
  int pass_no = 0;
  while (pass_no < settings.npass) {
    // Each pass appends a column, so the loop stops before it would exceed the cap.
    if (data.nvars >= k_max_variables) {
      std::fprintf(out,
                   "Cannot append more than %d variables. Quit at round %d.\n",
                   k_max_variables, pass_no);
      break;
    }
    // Built anew each pass, after the previous append, so it lists the current columns.
    const pass_view view(data);
    const int improvements = evolve(pass, view.get(), best, rng, out);
    // Appended before the checks, so the record of the pass that ends the loop is still kept.
    chain.append(best);
    // The loop stops when there was no improvement or the R-square fell below the previous pass's;
    // since best_r2 starts at 0, the first pass needs only an improvement.
    if (improvements == 0 || best_r2 > best.rsquare) {
      std::fprintf(out, "Cannot do better! Quit at round %d.\n", pass_no);
      break;
    }
    // The target must be strictly exceeded, and that pass appends no variable.
    if (best.rsquare > settings.r2_target) {
      std::fprintf(out, "R-square target reached at round %d. Done.\n",
                   pass_no);
      break;
    }
    best_r2 = best.rsquare;
    append_variable(data, best, pass.functions1, pass.functions2);
    // The new letter belongs to the last variable, for example terminal_letter(3) when there were
    // 3 inputs.
    std::fprintf(out, "Round %d: new variable %c = %f * %s + (%f) appended. \n",
                 pass_no, terminal_letter(data.nvars - 1), best.slope,
                 best.gene.c_str(), best.intercept);
    // Counts only the passes that appended a variable; this count is what goes into the key file.
    ++pass_no;
    // Checked only between passes; the message names the pass that just finished.
    if (interrupt_requested()) {
      std::fprintf(out, "Interrupted. Quit at round %d.\n", pass_no - 1);
      break;
    }
  }

  const double cpu_seconds =
      static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  std::fprintf(out, "CPU time %.1f seconds. Wall time %.1f seconds. \n",
               cpu_seconds, omp_get_wtime() - wall_start);
  if (settings.has_outfile) {
    // Flushed so the run report comes before anything write_keyfile prints.
    std::fflush(out);
    const interrupt_hold hold;  // a Ctrl-C now waits until the file is in place
    if (!write_keyfile(settings.outfile, initial_nvars, pass_no, chain.first(),
                       out)) {
      return k_exit_failure;
    }
  }
  const int signal = interrupt_signal();
  // 128 plus the signal number, as in the shell; for example, SIGINT gives 130.
  return signal == 0 ? k_exit_success : 128 + signal;
}

}  // namespace gepfit
