/*
 * Bookkeeping the staged search runs between stages: tests for whether a model counts as found, a
 * size-indexed table of the best models, a check that a transformed target can be searched, and
 * the split of the remaining time or generations among stages.
 */
#include "islands/internal/stage_parts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "islands/internal/error_floors.h"

namespace gepfit {

bool exact(const scored_model& m) {
  return !m.model.coefficients.empty() && m.error <= k_tie_floor;
}

bool meets(const scored_model& m, double target) {
  return !m.model.coefficients.empty() && m.model.rsquare > target;
}

// Slot k holds the model of size k. On an equal error the model already there stays, and a model
// with no coefficients is never stored.
void keep_by_size(std::vector<scored_model>& by_size, scored_model m) {
  if (m.model.coefficients.empty()) return;
  const auto size = static_cast<std::size_t>(m.size);
  if (size >= by_size.size()) by_size.resize(size + 1);
  scored_model& kept = by_size[size];
  if (kept.model.coefficients.empty() || m.error < kept.error) {
    kept = std::move(m);
  }
}

bool fit_for_search(const std::vector<double>& z) {
  for (const double v : z) {
    if (!std::isfinite(v)) return false;
  }
  // An empty column fails as well, since any_of over no values is false and z[0] is then never
  // read.
  return std::any_of(z.begin(), z.end(), [&](double v) { return v != z[0]; });
}

int seed_for(int seed, int j) {
  return static_cast<int>(static_cast<unsigned>(seed) + 1u +
                          static_cast<unsigned>(j));
}

// Each first-round stage gets a fixed fraction of the whole, capped by what is left. The stage
// after them takes half of what is left, rounded up. Later stages split the rest evenly: with 3
// functions, stage 5 gets left/3, stage 6 left/2 and stage 7 all of it.
std::int64_t stage_share(int s,
                         int functions,
                         std::int64_t left,
                         std::int64_t whole) {
  if (s <= functions) {
    const auto part = static_cast<std::int64_t>(
        static_cast<double>(whole) * k_first_round_share / (functions + 1));
    return std::min(left, std::max<std::int64_t>(1, part));
  }
  if (s == functions + 1) return left - left / 2;
  const int j = s - functions - 2;
  return left / (functions - j);
}

}  // namespace gepfit
