/*
 * Clamps in doubles before the cast to int, so large requests or job counts cannot overflow.
 * Example: with 8 processors, 100 threads requested and 40 jobs, the result is min(100, 40, 32) =
 * 32.
 */
#include "kernels/thread_team.h"

#include <omp.h>

#include <algorithm>

namespace gepfit {

int thread_team_size(double requested, double jobs) {
  constexpr int k_per_processor = 4;
  constexpr int k_most = 256;
  const double cap = std::min(k_per_processor * omp_get_num_procs(), k_most);
  return static_cast<int>(std::max(1.0, std::min({requested, jobs, cap})));
}

}  // namespace gepfit
