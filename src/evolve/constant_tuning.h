#ifndef GEPFIT_EVOLVE_CONSTANT_TUNING_H_
#define GEPFIT_EVOLVE_CONSTANT_TUNING_H_

#include "evolve/multigene.h"
#include "evolve/multigene_eval.h"

namespace gepfit {

// Moves the numbers that chromosome i's expressed constants read by up to
// `steps` Levenberg-Marquardt iterations (GSL's trust-region solver with a
// finite-difference Jacobian) toward the least sum of squared residuals of
// the model, its linear coefficients fitted anew for every trial.
// Writes the numbers it ends with into `pool` and returns true when the
// chromosome reads any constant; the caller scores the result and decides
// whether to keep it. Deterministic: draws nothing, and runs on the
// calling thread.
// GSL's error handler must be off (gsl_set_error_handler_off), as the
// solver may meet singular steps.
bool tune_constants(genome_pool& pool,
                    int i,
                    int steps,
                    multigene_evaluator& evaluator);

}  // namespace gepfit

#endif  // GEPFIT_EVOLVE_CONSTANT_TUNING_H_
