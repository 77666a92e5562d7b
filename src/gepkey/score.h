#ifndef GEPFIT_GEPKEY_SCORE_H_
#define GEPFIT_GEPKEY_SCORE_H_

#include <cstdio>
#include <vector>

namespace gepfit {

// How well predictions match their targets. A row whose prediction or
// target is not finite has no residual that a score could take: such rows
// are counted and left out, so that the score tells how well the model
// does where it gives a number, and the counts where it does not.
struct prediction_score {
  int rows = 0;
  int predictions_not_finite = 0;
  int targets_not_finite = 0;  // of rows whose prediction is finite
  int scored = 0;              // rows where both are finite
  // Over the scored rows; meaningless when there are none.
  double rsquare = 0.0;  // 1 - residual / total sum of squares, as gepfit
  double rmse = 0.0;
  double mae = 0.0;
};

// Scores `predicted` against `target`, both of the same length.
prediction_score score_of(const std::vector<double>& target,
                          const std::vector<double>& predicted);

// Prints the score, one "name = value" a line; the counts of rows left
// out, and of those scored, only when some are.
void print_score(const prediction_score& score, std::FILE* out);

}  // namespace gepfit

#endif  // GEPFIT_GEPKEY_SCORE_H_
