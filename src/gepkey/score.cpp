/*
 * Scores predictions against targets by R-square, RMSE and MAE, leaving out every row whose
 * prediction or target is not finite, and prints the result. The prediction is checked first, so a
 * row with both not finite counts only among the predictions not finite.
 */
#include "gepkey/score.h"

#include <gsl/gsl_statistics_double.h>

#include <cmath>

namespace gepfit {

prediction_score score_of(const std::vector<double>& target,
                          const std::vector<double>& predicted) {
  prediction_score score;
  score.rows = static_cast<int>(target.size());
  std::vector<double> scored_targets;
  double squares = 0.0;
  double absolutes = 0.0;
  // The loop runs over the targets, so `predicted` must hold at least as many values.
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (!std::isfinite(predicted[i])) {
      ++score.predictions_not_finite;
      continue;
    }
    if (!std::isfinite(target[i])) {
      ++score.targets_not_finite;
      continue;
    }
    const double residual = target[i] - predicted[i];
    squares += residual * residual;
    absolutes += std::fabs(residual);
    scored_targets.push_back(target[i]);
  }
  score.scored = static_cast<int>(scored_targets.size());
  if (score.scored == 0) return score;
  // The same total sum of squares about the mean as the run's R-square.
  const double total =
      gsl_stats_tss(scored_targets.data(), 1, scored_targets.size());
  // Targets 1, 2, 3 against predictions 1, 2, 4 give squares 1 and total 2, so R-square 0.5, RMSE
  // sqrt(1/3) ≈ 0.577 and MAE 1/3.
  score.rsquare = 1.0 - squares / total;
  score.rmse = std::sqrt(squares / score.scored);
  score.mae = absolutes / score.scored;
  return score;
}

void print_score(const prediction_score& score, std::FILE* out) {
  std::fprintf(out, "rows = %d\n", score.rows);
  // The breakdown of rows left out is printed only when some were.
  if (score.scored < score.rows) {
    if (score.predictions_not_finite > 0) {
      std::fprintf(out, "predictions not finite = %d\n",
                   score.predictions_not_finite);
    }
    if (score.targets_not_finite > 0) {
      std::fprintf(out, "targets not finite = %d\n", score.targets_not_finite);
    }
    std::fprintf(out, "rows scored = %d\n", score.scored);
  }
  std::fprintf(out, "R-square = %.6f\n", score.rsquare);
  std::fprintf(out, "RMSE = %.6g\n", score.rmse);
  std::fprintf(out, "MAE = %.6g\n", score.mae);
}

}  // namespace gepfit
