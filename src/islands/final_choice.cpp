#include "islands/internal/final_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "islands/internal/multigene_eval.h"

namespace gepfit {

double information_criterion(double error, int size, int rows) {
  // A NaN error fails the comparison below and is floored too; the front
  // holds none.
  const double floored = error > k_tie_floor ? error : k_tie_floor;
  const double n = static_cast<double>(std::max(rows, 2));
  return n * std::log(floored) + size * std::log(n);
}

std::size_t final_choice(const std::vector<scored_model>& front,
                         int rows,
                         double target) {
  const bool any_beats = std::any_of(
      front.begin(), front.end(),
      [&](const scored_model& m) { return m.model.rsquare > target; });
  std::size_t chosen = front.size();
  double least = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < front.size(); ++k) {
    const scored_model& m = front[k];
    if (any_beats && !(m.model.rsquare > target)) continue;
    const double c = information_criterion(m.error, m.size, rows);
    if (chosen == front.size() || c < least) {
      chosen = k;
      least = c;
    }
  }
  return chosen;
}

double model_key(const scored_model& m, double parsimony) {
  return m.model.coefficients.empty()
             ? std::numeric_limits<double>::infinity()
             : selection_key(m.error, m.size, parsimony);
}

bool is_news_over(const scored_model& m, const scored_model& kept) {
  if (kept.model.coefficients.empty() || m.size < kept.size) return true;
  return std::round(m.model.rsquare * 1e15) >
         std::round(kept.model.rsquare * 1e15);
}

}  // namespace gepfit
