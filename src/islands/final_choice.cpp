#include "islands/internal/final_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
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
                         double target,
                         const std::vector<bool>& bounded,
                         const std::vector<validation_score>& validation) {
  // A law: a member that beats the target, or is exact where the target
  // is out of reach, on the rows searched and on those left out.
  const auto beats = [&](std::size_t k) {
    const bool held_out_too =
        validation.empty() || 1.0 - validation[k].error > target ||
        validation[k].error <= k_tie_floor;
    return (front[k].model.rsquare > target || front[k].error <= k_tie_floor) &&
           held_out_too;
  };
  const auto error_of = [&](std::size_t k) {
    return validation.empty() ? front[k].error : validation[k].error;
  };
  // A formula that blows up near the data is passed over for a bounded
  // one unless it is far more accurate than any on rows that tell it
  // fairly: then its pole is likely the law's, as 1/(1 - v/c) near v = c
  // with noise.
  double bounded_least = std::numeric_limits<double>::infinity();
  double unbounded_least = std::numeric_limits<double>::infinity();
  const auto marked = [&](std::size_t k) {
    return bounded.empty() || bounded[k];
  };
  for (std::size_t k = 0; k < front.size(); ++k) {
    double& least = marked(k) ? bounded_least : unbounded_least;
    least = std::min(least, error_of(k));
  }
  // On few rows, with none left out, the rows searched are no evidence.
  const bool fair = !validation.empty() || rows > k_held_out_max_rows;
  const bool pole_of_a_law =
      fair && unbounded_least * k_pole_evidence < bounded_least;
  const auto is_bounded = [&](std::size_t k) {
    return marked(k) || pole_of_a_law;
  };
  // The first tier that holds a member: the bounded members that meet the
  // target, any that does (a law keeps its pole), the bounded ones, all.
  const std::function<bool(std::size_t)> tiers[] = {
      [&](std::size_t k) { return beats(k) && is_bounded(k); },
      beats,
      is_bounded,
      [](std::size_t) { return true; },
  };
  for (int tier = 0; tier < 4; ++tier) {
    const auto& eligible = tiers[tier];
    std::size_t chosen = front.size();
    double least = std::numeric_limits<double>::infinity();
    const bool by_validation = tier >= 2 && !validation.empty();
    for (std::size_t k = 0; k < front.size(); ++k) {
      if (!eligible(k)) continue;
      const scored_model& m = front[k];
      const double c = by_validation
                           ? validation[k].error
                           : information_criterion(m.error, m.size, rows);
      if (chosen == front.size() || c < least) {
        chosen = k;
        least = c;
      }
    }
    if (chosen == front.size()) continue;
    if (by_validation) {
      // The smallest member within one standard error of the least
      // held-out error: the rest of the difference may be the rows'.
      const double within = least + validation[chosen].spread;
      for (std::size_t k = 0; k < chosen; ++k) {
        if (eligible(k) && validation[k].error <= within) return k;
      }
    }
    return chosen;
  }
  return 0;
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
