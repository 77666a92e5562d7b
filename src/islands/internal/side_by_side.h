#ifndef GEPFIT_ISLANDS_INTERNAL_SIDE_BY_SIDE_H_
#define GEPFIT_ISLANDS_INTERNAL_SIDE_BY_SIDE_H_

#include <exception>
#include <vector>

#include "kernels/thread_team.h"

namespace gepfit {

// Calls body(k) for every k in [0, n), side by side on up to `threads`
// threads (thread_team_size), any thread taking any k. No exception may
// leave the parallel region: each k's is kept, and the first k's is thrown
// once all are done. body(k) must depend on nothing that another k
// changes, so that the result is the same at any count.
template <class Body>
void side_by_side(int n, int threads, Body&& body) {
  std::vector<std::exception_ptr> errors(static_cast<std::size_t>(n));
#pragma omp parallel for schedule(dynamic, 1) \
    num_threads(thread_team_size(threads, n))
  for (int k = 0; k < n; ++k) {
    try {
      body(k);
    } catch (...) {
      errors[k] = std::current_exception();
    }
  }
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
}

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_SIDE_BY_SIDE_H_
