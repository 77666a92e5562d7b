#ifndef GEPFIT_ISLANDS_INTERNAL_POWER_SEED_H_
#define GEPFIT_ISLANDS_INTERNAL_POWER_SEED_H_

#include <vector>

#include "islands/internal/multigene.h"
#include "islands/internal/multigene_eval.h"
#include "kernels/columns.h"

namespace gepfit {

// The R-square on the data that a product of powers must reach to be
// offered to the islands: one that explains less is no law, and a poor
// start for the island that takes it.
constexpr double k_power_seed_rsquare = 0.999;

// A chromosome whose first gene is the product of powers of the inputs
// that the data suggest, its other genes empty, scored on every row.
struct power_seed {
  genome_pool pool;  // one chromosome
  multigene_score score;
  std::vector<double> coefficients;  // genes + 1
  bool ready = false;                // false: there is nothing to offer
};

// Fits a product of powers to the data (fit_power_law), writes it as a
// gene and scores it with `evaluator`; the seed is ready when the gene
// could be written and reaches `min_rsquare`.
power_seed make_power_seed(const multigene_layout& layout,
                           const data_columns& data,
                           multigene_evaluator& evaluator,
                           double parsimony,
                           double min_rsquare = k_power_seed_rsquare);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_POWER_SEED_H_
