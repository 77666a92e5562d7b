#ifndef GEPFIT_CLASSIC_PASS_H_
#define GEPFIT_CLASSIC_PASS_H_

#include "classic/pass_reporter.h"
#include "classic/random_stream.h"
#include "expr/limits.h"
#include "kernels/columns.h"
#include "kernels/stop_request.h"
#include "model/scaled_gene.h"

namespace gepfit {

// How a pass scores its generations. Every path gives the same fit records
// bit for bit, so the same console text and key file; they differ in speed.
enum class fitness_path {
  tree_walk,     // evaluate_population: the reference
  flat,          // fitness_evaluator, every individual scored
  flat_reusing,  // fitness_evaluator, each distinct frame scored once
};

// The run settings one pass uses.
struct pass_settings {
  const char* functions1 = k_default_functions1;
  const char* functions2 = k_default_functions2;
  long max_iter = 10000;  // a negative limit is never reached
  int head_length = 5;    // at least 1
  int popsize = 100;      // at least 2
  int threads = 1;        // asked for, at least 1; the team is capped
  int verbose = 1;
  double crossover = 0.4;
  double inversion = 0.1;
  double mutation = 0.5;
  double cutoff = 0.1;
  double r2_target = 0.95;
  fitness_path fitness = fitness_path::flat_reusing;
  // Ends the pass after its generation as if at its iteration limit.
  stop_request stop;
};

// Runs one GEP pass over `data`, drawing from `rng`, until a generation's
// best R-square exceeds the target or the iteration limit is reached.
// Every improvement of the pass's best (by more than 0.0005) is written
// into `best`; returns how many there were (0 leaves `best` as it was).
// Tells `report` how the pass goes; prints nothing itself.
int run_pass(const pass_settings& settings,
             const data_columns& data,
             scaled_gene& best,
             random_stream& rng,
             pass_reporter& report);

}  // namespace gepfit

#endif  // GEPFIT_CLASSIC_PASS_H_
