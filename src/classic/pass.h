#ifndef GEPFIT_CLASSIC_PASS_H_
#define GEPFIT_CLASSIC_PASS_H_

#include <vector>

#include "classic/fitness.h"
#include "classic/pass_reporter.h"
#include "classic/population.h"
#include "classic/random_stream.h"
#include "expr/limits.h"
#include "kernels/columns.h"
#include "kernels/stop_request.h"
#include "model/scaled_gene.h"

namespace gepfit {

// A way to score a generation that a caller brings instead of the fast
// fitness evaluator (tests bring a reference, to compare whole runs):
// writes fits[i] and pop.rsquare[i] for every individual and, when
// `failures` is given, replaces its contents with the genes that ran out
// of symbols. It must give the evaluator's fit records bit for bit.
class generation_scorer {
 public:
  virtual ~generation_scorer() = default;
  virtual void score(const data_columns& data,
                     double tss,
                     const char* functions1,
                     const char* functions2,
                     population& pop,
                     fit_record* fits,
                     std::vector<decode_failure>* failures) = 0;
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
  // Whether the fitness evaluator scores each distinct reading frame once
  // and copies its record to the rest; the records are the same bit for
  // bit either way, and tests compare them.
  bool reuse_scores = true;
  generation_scorer* scorer = nullptr;  // null: the fitness evaluator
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
