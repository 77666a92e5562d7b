#ifndef GEPFIT_ISLANDS_PARETO_FRONT_H_
#define GEPFIT_ISLANDS_PARETO_FRONT_H_

#include <cstddef>
#include <vector>

#include "islands/extended_search.h"

namespace gepfit {

// The most models a front keeps.
constexpr std::size_t k_front_size = 10;

// The models that no other beats in both size and accuracy, smallest
// first, each strictly more accurate than the one before (accuracies below
// the rounding floor tie, and the smaller model stands): from each size's
// most accurate model of any of `by_size` (one list per island, indexed by
// size, empty models where none), except that the search's `final` model
// stands for its own size, so that the front shows the model the search
// keeps rather than another of its size. At most k_front_size of them:
// when there are more, the smallest, the most accurate, the final model
// and those that gain most over the member before them.
std::vector<found_model> pareto_front(
    const std::vector<const std::vector<found_model>*>& by_size,
    const found_model& final);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_PARETO_FRONT_H_
