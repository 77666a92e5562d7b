#ifndef GEPFIT_CLASSIC_FITNESS_EVALUATOR_H_
#define GEPFIT_CLASSIC_FITNESS_EVALUATOR_H_

#include <optional>
#include <span>
#include <vector>

#include "classic/fitness.h"
#include "classic/population.h"
#include "kernels/batch_fit.h"
#include "kernels/columns.h"
#include "kernels/flat_eval.h"
#include "kernels/flat_program.h"
#include "kernels/job_bins.h"
#include "kernels/score_cache.h"
#include "kernels/shared_leaves.h"

namespace gepfit {

// The fast path of fitness evaluation for one pass. Gives every individual
// the fit_record that evaluate_population gives it, bit for bit, but
// evaluates each open reading frame as a flat program over blocks of rows
// of the input columns, read in place, and scores each distinct frame of a
// generation once; with score reuse on, frames scored in earlier
// generations of the pass cost a look-up. The frames a thread evaluates
// are fitted several at a time by the batched fit, which gives each the
// bits gsl_fit_linear gives it; with batch_fits off, each is fitted alone
// by gsl_fit_linear, the reference the batched fit is measured against.
// With shared leaves on, a function node of input operands that several
// frames of a generation hold is computed once for all of them.
//
// Scores with a team of `threads` threads (OpenMP's num_threads, no
// global setting). Owns one scratch per thread and the score cache, all
// allocated when the pass starts. The columns and target that `data` points to
// and its column list must outlive the evaluator and stay unchanged; the symbol
// strings need not. Prints nothing.
class fitness_evaluator {
 public:
  fitness_evaluator(const data_columns& data,
                    const char* functions1,
                    const char* functions2,
                    double tss,
                    int popsize,
                    int gene_length,
                    int threads,
                    bool reuse_scores,
                    bool batch_fits = true,
                    bool share_leaves = true);

  // Scores pop.current: writes pop.rsquare[i] and fits[i] for each i and
  // lists the genes that ran out of symbols in `failures`, as
  // evaluate_population does. One parallel loop, static schedule, over
  // bins of frames to score; the results do not depend on the thread count.
  void evaluate(population& pop,
                fit_record* fits,
                std::vector<decode_failure>* failures = nullptr);

  // What the evaluator holds for each individual of the population.
  static double bytes_per_individual();

  // How many nodes the last generation computed once for several frames.
  int shared_nodes() const { return shared_ ? shared_->computed() : 0; }

  // How many programs' outputs a thread keeps to fit them together over
  // `nrows` rows: as many as the batched fit takes at once, within a
  // budget of memory per thread.
  static int batch_width(int nrows);

 private:
  // A frame to score: the first individual that carries it and its open
  // reading frame length.
  struct job {
    int individual;
    int orf_length;
    score_cache::entry* entry;  // where its score is remembered, if anywhere
  };

  int plan_jobs(const population& pop,
                fit_record* fits,
                std::vector<decode_failure>* failures);
  void run_jobs(const population& pop, int njobs);
  void score_bin(const population& pop, std::span<const int> jobs, int thread);
  void ensure_scratch(int threads);

  data_columns data_;
  fit_target target_;
  int batch_;  // outputs fitted together
  bool batched_;
  double tss_;
  int gene_length_;
  int team_;  // threads of the parallel loops
  symbol_classes classes_;
  std::optional<score_cache> cache_;     // none when scores are not reused
  std::optional<shared_leaves> shared_;  // none when leaves are not shared
  flat_program planning_;  // decodes the frames for shared_ to count

  std::vector<job> jobs_;               // this generation's frames to score
  std::vector<orf_score> done_;         // their scores, by job
  std::vector<int> job_of_;             // per individual: its job, or -1
  std::vector<int> cost_;               // by job: its estimated cost
  job_bins bins_;                       // the jobs, shared among threads
  std::vector<flat_program> programs_;  // one per thread
  std::vector<flat_scratch> scratch_;   // one per thread
};

}  // namespace gepfit

#endif  // GEPFIT_CLASSIC_FITNESS_EVALUATOR_H_
