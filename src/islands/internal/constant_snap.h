#ifndef GEPFIT_ISLANDS_INTERNAL_CONSTANT_SNAP_H_
#define GEPFIT_ISLANDS_INTERNAL_CONSTANT_SNAP_H_

#include "islands/search.h"
#include "kernels/columns.h"

namespace gepfit {

// Whether an error reached by fixing one more number of a model at a
// simple value is as good as `error`, that of the model before. Fixing a
// number takes one parameter away; by the Bayesian information criterion,
// n log(RSS) + k log(n), which picks the true model of the data as rows
// grow (Akaike's, meant for prediction, would keep fitted noise), the
// simpler model is as good when its RSS grows by at most a factor
// n^(1/n): with noise, a value within about 2.4 standard errors of the
// fitted one over 300 rows; on noise-free data, the model's own value to
// rounding and no other. Errors below k_rounding_floor, where selection no longer
// tells them apart, count as equal.
bool snap_keeps_error(double snapped, double error, int nrows);

// Makes the numbers of `m` read like a law's. First the constants of each
// gene that its coefficient or the intercept can carry (constant_fold.h)
// are set to their neutral values at once, so that no number is kept
// beside one that cancels it. Then, for a model that leaves at most 1e-3
// of the target's variance, each constant of its genes, then each
// coefficient of a gene, then the intercept, one at a time, is set to the
// first simple value near it (simple_values_near; then 0 for a constant
// of a gene, 0 first for the intercept) that keeps its error
// (snap_keeps_error). The coefficients not yet fixed are fitted again by
// least squares each time. A model whose R-square beat settings.r2_target
// goes on beating it. Its error and R-square are then those of the model
// as it stands, evaluated on every row of `data` the way a model is: c0 +
// c1 g1 + ... left to right. A model whose numbers all stay keeps every
// bit. Returns the numbers changed.
int snap_constants(scored_model& m,
                   const data_columns& data,
                   const search_options& settings);

// snap_constants for large data: each number is tried on `sample`, some
// of the rows of `data`; the coefficients not snapped are then fitted
// again on every row, and the result stands where it keeps the model's
// error on every row as snap_keeps_error asks (and its R-square beating
// the target). Elsewhere snap_constants runs on every row.
int snap_constants(scored_model& m,
                   const data_columns& sample,
                   const data_columns& data,
                   const search_options& settings);

// The first step of snap_constants alone: the constants that a gene's
// coefficient or the intercept can carry set to their neutral values,
// where the error holds. Returns the numbers changed.
int fold_constants(scored_model& m,
                   const data_columns& data,
                   const search_options& settings);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_CONSTANT_SNAP_H_
