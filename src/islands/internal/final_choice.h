#ifndef GEPFIT_ISLANDS_INTERNAL_FINAL_CHOICE_H_
#define GEPFIT_ISLANDS_INTERNAL_FINAL_CHOICE_H_

#include <cstddef>
#include <vector>

#include "islands/internal/error_floors.h"
#include "islands/internal/held_out.h"
#include "islands/search.h"

namespace gepfit {

// Schwarz's Bayesian information criterion of a model of `size` symbols
// that leaves `error` (1 - R-square, floored at k_tie_floor) of the
// target's variance on `rows` rows, each symbol counted as a parameter:
// rows * ln(error) + size * ln(rows). The target's own variance, the same
// for every model, is left out.
double information_criterion(double error, int size, int rows);

// How many times more accurate than every bounded member a member that
// blows up near the data must be to stand beside them in the choice.
constexpr double k_pole_evidence = 3.0;

// The position in `front` (smallest first) of the final model, the one
// of the smallest criterion (the smaller on a tie) among the members of
// the first of these that holds any: the laws (members whose R-square
// beats `target` or that leave no more than k_tie_floor) that `bounded`
// (one flag per member, or empty for all) marks, all laws, the members
// marked, all. A formula that blows up near the data is no answer while a
// bounded one is there, but a law keeps the poles it has, and so does a
// member k_pole_evidence times more accurate than every bounded one, on
// the rows left out where there are, else on the rows searched when
// there are more than k_held_out_max_rows: the members marked are then
// all. Where `validation` (one score per member on rows left out of the
// search, or empty) is given, a law is one on those rows too, and in the
// last two tiers the choice is the smallest member whose error on them is
// within one standard error of the least. `front` must not be empty.
std::size_t final_choice(const std::vector<scored_model>& front,
                         int rows,
                         double target,
                         const std::vector<bool>& bounded = {},
                         const std::vector<validation_score>& validation = {});

// What selection ranks a reported model by; infinite for no model.
double model_key(const scored_model& m, double parsimony);

// Whether `m`, of a smaller key, is also another model to show than `kept`:
// smaller, or of a higher R-square to the 15 decimals that tell R-squares
// apart at all near 1. One of the same size and R-square is no news.
bool is_news_over(const scored_model& m, const scored_model& kept);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_FINAL_CHOICE_H_
