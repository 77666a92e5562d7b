#ifndef GEPFIT_KERNELS_BATCH_FIT_H_
#define GEPFIT_KERNELS_BATCH_FIT_H_

#include <cstddef>

#include "kernels/score_cache.h"

namespace gepfit {

// Least-squares fits of many outputs against one target, each giving the
// bits that gsl_fit_linear(x, 1, y, 1, n, &c0, &c1, ..., &sumsq) gives,
// NaN payloads and signs included.
//
// gsl_fit_linear is bound by latency: each of its running means waits for
// the division of the row before. Fitting several outputs side by side
// ("in lockstep") runs their chains in parallel, one vector lane per
// output; every lane still does gsl_fit_linear's operations in its order,
// so no result changes.

// What gsl_fit_linear gives for one output.
struct linear_fit {
  double c0;     // intercept
  double c1;     // slope
  double sumsq;  // residual sum of squares
};

// The target y of n rows and its mean as gsl_fit_linear's first pass
// computes it, which depends on y alone. Does not own y.
struct fit_target {
  const double* y = nullptr;
  std::size_t n = 0;
  double mean = 0.0;
};

// The target for y (n doubles, which must outlive the result).
fit_target make_fit_target(const double* y, std::size_t n);

// Outputs fitted in lockstep by fit_linear_batch. Measured with
// bench/batch_fit_bench.cpp: at 16 the divider's throughput, not the
// latency of each output's chain, bounds the first pass too; 16 fits took
// about 15% less time per output than 8, and each 16 outputs of n rows in
// separate arrays are what a caller holds to feed a full batch.
inline constexpr int k_fit_lanes = 16;

// out[k] = the fit of target.y on x[k] for k below K, where each x[k]
// holds target.n doubles. Instantiated for K = 2, 4, 8 and 16. Allocates
// nothing; the state of the K fits lives in registers and on the stack.
template <int K>
void fit_lockstep(const double* const* x,
                  const fit_target& target,
                  linear_fit* out);

// out[k] = the fit of target.y on x[k] for k below count (count >= 0):
// batches of k_fit_lanes outputs, and the last count % k_fit_lanes in one
// smaller batch.
void fit_linear_batch(const double* const* x,
                      int count,
                      const fit_target& target,
                      linear_fit* out);

// The scores that fit_outputs gives: for k below count, out[k] =
// {1.0 - sumsq / tss, c0, c1} of the fit of target.y on x[k].
void score_linear_batch(const double* const* x,
                        int count,
                        const fit_target& target,
                        double tss,
                        orf_score* out);

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_BATCH_FIT_H_
