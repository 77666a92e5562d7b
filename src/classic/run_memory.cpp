#include "classic/run_memory.h"

#include <climits>
#include <limits>

#include "classic/fitness.h"
#include "classic/fitness_evaluator.h"
#include "kernels/flat_eval.h"
#include "kernels/score_cache.h"
#include "kernels/shared_leaves.h"
#include "kernels/thread_team.h"

namespace gepfit {
namespace {

// The program, its libraries and the runtime's pools before any data.
constexpr double k_program_bytes = 16 << 20;

// The target and every input column, appended ones included, one value
// per row: the evaluators read the columns in place.
double dataset_bytes(const run_size& s) {
  return s.nrows * (s.nvars + 1) * sizeof(double);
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
      flat_scratch::bytes(
          length - 1, static_cast<int>(s.nrows),
          fitness_evaluator::batch_width(static_cast<int>(s.nrows))) +
      gene_length * sizeof(flat_node);
  const double shared = shared_leaves::bytes(static_cast<int>(s.nrows));
  return k_program_bytes + dataset_bytes(s) + s.popsize * individual + cache +
         shared + thread_team_size(s.threads, s.popsize) * thread;
}

}  // namespace gepfit
