#ifndef GEPFIT_KERNELS_FAST_MATH_H_
#define GEPFIT_KERNELS_FAST_MATH_H_

#include "expr/operations.h"

namespace gepfit {

// Which arithmetic an evaluation uses. `exact` gives the bits of
// expr/operations.h (the C library's functions), which the classic search,
// the printed and saved models, gepkey and the exported C all share.
// `fast` is for ranking models inside the island search: the power, cosine,
// sine, exponential, logarithm and cube root go through SLEEF's vectorised
// functions, within 1.0 ULP of the exact result, and the rest is exact.
// Each row's value depends on that row's operands alone, whatever the block,
// its alignment or the thread, so one seed still gives one search.
enum class math_path { exact, fast };

// apply_block through the fast path: out[i] = op(a[i], b[i]) for i below n.
void apply_block_fast(
    operation op, const double* a, const double* b, double* out, int n);

// The vector functions the fast path uses, chosen when the program is built
// ("none" when the build has none, and the fast path is the exact one).
const char* fast_math_name();

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_FAST_MATH_H_
