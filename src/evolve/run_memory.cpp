#include "evolve/run_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <limits>

#include "evolve/fitness.h"
#include "evolve/fitness_evaluator.h"
#include "evolve/flat_eval.h"
#include "evolve/score_cache.h"
#include "evolve/thread_team.h"

namespace gepfit {
namespace {

// The program, its libraries and the runtime's pools before any data.
constexpr double k_program_bytes = 16 << 20;
// A vector's own fields and the heap's header of its block.
constexpr double k_block_overhead = 40;

double rows_bytes(const run_size& s) {
  const double value = sizeof(double);
  // A row's capacity may double when the pass loop appends to it; the
  // evaluator keeps a column copy; the target and one appended column.
  const double row = 2 * s.nvars * value + k_block_overhead;
  return s.nrows * (row + s.nvars * value + 2 * value);
}

}  // namespace

double run_memory_bytes(const run_size& s) {
  const double gene_length = 2 * s.head_length + 1;
  if (gene_length > INT_MAX) return std::numeric_limits<double>::infinity();
  const int length = static_cast<int>(gene_length);
  // Two generations of chromosomes, the score, the fit record and the
  // sort's buffer of one, and the evaluator's lists.
  const double individual = 2 * gene_length + sizeof(double) +
                            2 * sizeof(fit_record) +
                            fitness_evaluator::bytes_per_individual();
  const double cache = score_cache_bytes(
      length, score_cache_capacity(static_cast<int>(s.popsize), length));
  const double thread =
      flat_scratch::bytes(length - 1, static_cast<int>(s.nrows)) +
      gene_length * sizeof(flat_node);
  return k_program_bytes + rows_bytes(s) + s.popsize * individual + cache +
         thread_team_size(s.threads, s.popsize) * thread;
}

bool memory_suffices(double bytes) {
  const double physical = static_cast<double>(sysconf(_SC_PHYS_PAGES)) *
                          static_cast<double>(sysconf(_SC_PAGESIZE));
  if (bytes > physical) return false;
  rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    return bytes <= static_cast<double>(limit.rlim_cur);
  }
  return true;
}

}  // namespace gepfit
