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

}  // namespace gepfit

#endif  // GEPFIT_CLASSIC_FITNESS_H_
