#ifndef GEPFIT_ISLANDS_INTERNAL_CONSTANT_TUNING_H_
#define GEPFIT_ISLANDS_INTERNAL_CONSTANT_TUNING_H_

#include <cstddef>
#include <memory>
#include <vector>

#include "islands/internal/multigene.h"
#include "islands/internal/multigene_eval.h"
#include "islands/internal/tuning_sample.h"

namespace gepfit {

// One thread's constant tuning: moves the numbers that a chromosome's
// expressed constants read by up to `steps` Levenberg-Marquardt iterations
// (GSL's trust-region solver with a finite-difference Jacobian) toward the
// least sum of squared residuals of the model on the rows of a
// tuning_sample, its linear coefficients fitted anew for every trial.
// Holds its evaluator of the sample and the solver's workspace, which it
// makes again only when the number of constants changes, so that its
// memory stays within bytes().
// GSL's error handler must be off (gsl_error_guard), as the solver may
// meet singular steps.
class constant_tuner {
 public:
  constant_tuner(const multigene_layout& layout, const tuning_sample& sample);
  ~constant_tuner();
  constant_tuner(const constant_tuner&) = delete;
  constant_tuner& operator=(const constant_tuner&) = delete;

  // Writes the numbers it ends with into chromosome i of `pool` and
  // returns true when the chromosome reads any constant; the caller scores
  // the result on every row and decides whether to keep it.
  // Deterministic: draws nothing. Throws std::bad_alloc when the solver's
  // workspace cannot be had.
  bool tune(genome_pool& pool, int i, int steps);

  // The rows of the solver's workspace (0 before the first tuning).
  std::size_t workspace_rows() const;

  // The most bytes one tuner holds for `layout` and a sample of
  // `sample_rows` rows.
  static double bytes(const multigene_layout& layout, int sample_rows);

 private:
  struct solver;

  const multigene_layout& layout_;
  multigene_evaluator evaluator_;
  std::vector<double> coefficients_;
  std::unique_ptr<solver> solver_;
};

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_CONSTANT_TUNING_H_
