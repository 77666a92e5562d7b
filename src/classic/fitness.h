#ifndef GEPFIT_CLASSIC_FITNESS_H_
#define GEPFIT_CLASSIC_FITNESS_H_

#include <vector>

#include "classic/population.h"
#include "expr/reading_frame.h"
#include "kernels/columns.h"

namespace gepfit {

// The score of one individual in one generation. The layout (three doubles
// and an int) is what the sort sees; keep it.
struct fit_record {
  double rsquare;    // 1 - RSS / TSS of the least-squares line; the sort key
  double intercept;  // target ~ intercept + slope * expression
  double slope;
  int index;  // the individual's slot in current when it was scored
};

// An individual whose gene ran out of symbols before its tree closed, and
// where. Genes of the layout never do (their tail of terminals closes
// every slot the head opens); the evaluators report it rather than print
// from their threads, and the pass prints it.
struct decode_failure {
  int individual;
  karva_shortfall shortfall;
};

// qsort order: descending R-square. 0 for equal keys and whenever either key
// is NaN, so it is not a consistent order when NaN keys are present.
int compare_fit(const void* a, const void* b);

// The score of outputs x (data.nrows values, one per row): gsl_fit_linear
// of the target on x, and R-square = 1 - RSS / tss.
fit_record fit_outputs(const double* x,
                       const data_columns& data,
                       double tss,
                       int index);

// The reference scoring of one chromosome: decode with build_et, evaluate
// the tree row by row with eval_etnode into `output` (data.nrows values),
// fit. Each row's inputs are gathered from the columns into `row`, which is
// grown to data.nvars values if it is shorter: pass the same one for every
// chromosome. A gene without a tree scores NaN and reads no row; when its
// symbols ran out, `shortfall`, if given, says where. The fast path must
// match it bit for bit.
fit_record score_chromosome(const char* gene,
                            int gene_length,
                            int index,
                            double tss,
                            const char* functions1,
                            const char* functions2,
                            const data_columns& data,
                            std::vector<double>& row,
                            std::vector<double>& output,
                            karva_shortfall* shortfall = nullptr);

// Scores every individual of pop.current in one parallel loop (static
// schedule) with score_chromosome: the reference path, kept as the oracle
// of the fast one (fitness_evaluator). Writes pop.rsquare[i] and fits[i]
// for each i and, when `failures` is given, replaces its contents with the
// genes that ran out of symbols, in individual order. No random draws; the
// result does not depend on the thread count. `fits` holds pop.popsize
// records.
void evaluate_population(double tss,
                         population& pop,
                         fit_record* fits,
                         const char* functions1,
                         const char* functions2,
                         const data_columns& data,
                         std::vector<decode_failure>* failures = nullptr);

}  // namespace gepfit

#endif  // GEPFIT_CLASSIC_FITNESS_H_
