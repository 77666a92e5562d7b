#ifndef GEPFIT_ISLANDS_INTERNAL_FINAL_CHOICE_H_
#define GEPFIT_ISLANDS_INTERNAL_FINAL_CHOICE_H_

#include <cstddef>
#include <vector>

#include "islands/internal/error_floors.h"
#include "islands/search.h"

namespace gepfit {

// Schwarz's Bayesian information criterion of a model of `size` symbols
// that leaves `error` (1 - R-square, floored at k_tie_floor) of the
// target's variance on `rows` rows, each symbol counted as a parameter:
// rows * ln(error) + size * ln(rows). The target's own variance, the same
// for every model, is left out.
double information_criterion(double error, int size, int rows);

// The position in `front` (smallest first) of the final model: of the
// members whose R-square beats `target`, when one does, else of all, the
// one of the smallest criterion, the smaller on a tie. `front` must not be
// empty.
std::size_t final_choice(const std::vector<scored_model>& front,
                         int rows,
                         double target);

// What selection ranks a reported model by; infinite for no model.
double model_key(const scored_model& m, double parsimony);

// Whether `m`, of a smaller key, is also another model to show than `kept`:
// smaller, or of a higher R-square to the 15 decimals that tell R-squares
// apart at all near 1. One of the same size and R-square is no news.
bool is_news_over(const scored_model& m, const scored_model& kept);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_FINAL_CHOICE_H_
