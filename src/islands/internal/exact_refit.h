#ifndef GEPFIT_ISLANDS_INTERNAL_EXACT_REFIT_H_
#define GEPFIT_ISLANDS_INTERNAL_EXACT_REFIT_H_

#include <vector>

#include "islands/search.h"
#include "kernels/columns.h"
#include "kernels/qr_fit.h"

namespace gepfit {

// Fits the model's coefficients again on every row of `data` by the exact
// path, its genes kept, and gives it the error, R-square and size it then
// has: the bits the search reports for a model it scored. False, and the
// model unchanged, when the fit or the error is not finite.
bool refit_exactly(scored_model& m,
                   const search_options& settings,
                   const data_columns& data);
// The same in `room`, a fit of as many rows as the data and at least as
// many columns as the model has genes, which a caller keeps for many.
bool refit_exactly(scored_model& m,
                   const search_options& settings,
                   const data_columns& data,
                   qr_fit& room);

// The model's error on every row of `data` by the exact path, its numbers
// as they are; NaN when it has none or a fault.
double exact_error(const scored_model& m,
                   const search_options& settings,
                   const data_columns& data);

// The members refitted by refit_exactly, side by side on `threads`
// threads, and the front (pareto_front) of those that fit. Where members
// were chosen on a batch of rows, this is the one time they are scored on
// every row.
std::vector<scored_model> refit_front(std::vector<scored_model> members,
                                      const search_options& settings,
                                      const data_columns& data,
                                      int threads);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_EXACT_REFIT_H_
