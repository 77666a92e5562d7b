#ifndef GEPFIT_TESTS_REFERENCE_CLASSIC_WALK_H_
#define GEPFIT_TESTS_REFERENCE_CLASSIC_WALK_H_

#include <vector>

#include "classic/fitness.h"
#include "classic/pass.h"
#include "classic/population.h"
#include "kernels/columns.h"

namespace gepfit::reference {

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

// A pass's scorer that walks every tree (evaluate_population), so that
// whole runs can be compared with the fast path.
class tree_walk_scorer : public generation_scorer {
 public:
  void score(const data_columns& data,
             double tss,
             const char* functions1,
             const char* functions2,
             population& pop,
             fit_record* fits,
             std::vector<decode_failure>* failures) override {
    evaluate_population(tss, pop, fits, functions1, functions2, data, failures);
  }
};

}  // namespace gepfit::reference

#endif  // GEPFIT_TESTS_REFERENCE_CLASSIC_WALK_H_
