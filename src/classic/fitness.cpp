/*
 * Scores one individual's outputs by fitting a least-squares line of the target on them, and
 * orders such scores for qsort with the best R-square first.
 */
#include "classic/fitness.h"

#include <gsl/gsl_fit.h>

namespace gepfit {

int compare_fit(const void* a, const void* b) {
  const double ra = static_cast<const fit_record*>(a)->rsquare;
  const double rb = static_cast<const fit_record*>(b)->rsquare;
  if (ra > rb) return -1;
  if (rb > ra) return 1;
  return 0;
}

fit_record fit_outputs(const double* x,
                       const data_columns& data,
                       double tss,
                       int index) {
  double c0, c1, cov00, cov01, cov11, sumsq;
  gsl_fit_linear(x, 1, data.target, 1, data.nrows, &c0, &c1, &cov00, &cov01,
                 &cov11, &sumsq);
  // sumsq is the residual sum of squares of the fit; with tss 10 and sumsq 2, R-square is 1 - 2/10
  // = 0.8.
  return {1.0 - sumsq / tss, c0, c1, index};
}

}  // namespace gepfit
