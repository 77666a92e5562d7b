#ifndef GEPFIT_ISLANDS_INTERNAL_FINAL_MODEL_H_
#define GEPFIT_ISLANDS_INTERNAL_FINAL_MODEL_H_

#include "islands/internal/held_out.h"
#include "islands/search.h"
#include "kernels/columns.h"

namespace gepfit {

// Makes `result`, as the searches left it (result.best the last
// improvement, result.front every member of the front), the run's result,
// every change to its model made before its outcome is told:
//  - result.best moves to result.last_improvement;
//  - unless `stop` is hurried, each member of the front has its
//    numbers folded and snapped (snap_constants) on every row searched,
//    and a member no longer more accurate than a smaller one leaves;
//  - result.best becomes the final choice (final_choice) of the whole
//    front, as it then stands, preferring members bounded over the box
//    of all rows widened (bounded_over) and, where rows were left out of
//    the search, weighing members on those rows; the chosen model then
//    has its coefficients fitted again on all rows (and its numbers
//    snapped on them), and result.validation_* say how it did on the
//    rows left out;
//  - the outcome follows that model: a run that was not interrupted met
//    the target exactly when it beats settings.r2_target, on all rows and
//    on those left out, and result.target_generation is -1 when it does
//    not (the generation of the model when no improvement had met the
//    target before);
//  - the front is cut to the members a listing shows (display_front),
//    the final model among them.
// A result with no front (another process's, or no model) keeps its best.
void settle_final_model(search_result& result,
                        const search_options& settings,
                        const stop_request& stop,
                        const run_rows& rows);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_FINAL_MODEL_H_
