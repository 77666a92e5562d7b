#ifndef GEPFIT_ISLANDS_INTERNAL_PARETO_FRONT_H_
#define GEPFIT_ISLANDS_INTERNAL_PARETO_FRONT_H_

#include <cstddef>
#include <limits>
#include <vector>

#include "islands/internal/multigene_eval.h"
#include "islands/search.h"

namespace gepfit {

// The most models a front keeps.
constexpr std::size_t k_front_size = 10;

// The steps of a front of size against accuracy: of `count` models taken
// smallest first, the positions of those more accurate (by floored error)
// than every one before them. `error(k)` is the k-th model's 1 - R-square.
// The islands tune these and the search reports them.
template <class error_of>
std::vector<std::size_t> front_steps(std::size_t count, error_of error) {
  std::vector<std::size_t> steps;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < count; ++k) {
    const double e = floored_error(error(k));
    if (e < best) {
      best = e;
      steps.push_back(k);
    }
  }
  return steps;
}

// The models that no other beats in both size and accuracy, smallest
// first, each strictly more accurate than the one before (accuracies below
// the rounding floor tie, and the smaller model stands): from each size's
// most accurate model of any of `by_size` (one list per island, indexed by
// size, empty models where none), except that the search's `final` model
// stands for its own size, so that the front shows the model the search
// keeps rather than another of its size. Every such model: the final
// choice weighs them all.
std::vector<scored_model> pareto_front(
    const std::vector<const std::vector<scored_model>*>& by_size,
    const scored_model& final);

// The members of `front` (as pareto_front gives it) that a listing shows:
// all of them when they are at most k_front_size, else the smallest, the
// most accurate, the one at `final_at` (the final model; none when it is
// past the end) and those that gain most over the member before them.
std::vector<scored_model> display_front(std::vector<scored_model> front,
                                        std::size_t final_at);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_PARETO_FRONT_H_
