/*
 * Builds the size-against-accuracy front of a search and trims it for display. pareto_front takes,
 * for each size, the most accurate model across the per-island lists, lets the search's final
 * model stand for its own size, and keeps the members whose indices front_steps returns from their
 * errors in size order. display_front then cuts a longer front down to k_front_size members.
 */
#include "islands/internal/pareto_front.h"

#include <algorithm>
#include <utility>

#include "islands/internal/multigene_eval.h"

namespace gepfit {
namespace {

bool empty(const scored_model& m) { return m.model.coefficients.empty(); }

}  // namespace

std::vector<scored_model> pareto_front(
    const std::vector<const std::vector<scored_model>*>& by_size,
    const scored_model& final) {
  // Sized so that picks[final.size] exists even when no island list reaches that size.
  std::size_t sizes =
      empty(final) ? 0 : static_cast<std::size_t>(final.size) + 1;
  for (const auto* list : by_size) sizes = std::max(sizes, list->size());
  std::vector<const scored_model*> picks(sizes, nullptr);
  for (std::size_t s = 0; s < sizes; ++s) {
    for (const auto* list : by_size) {
      // A slot with no coefficients marks a size the island never filled.
      if (s >= list->size() || empty((*list)[s])) continue;
      const scored_model& m = (*list)[s];
      // On equal error the earlier list's model stays.
      if (picks[s] == nullptr || m.error < picks[s]->error) picks[s] = &m;
    }
  }
  // Overrides that size's pick even when an island's model there is more accurate.
  if (!empty(final)) picks[final.size] = &final;

  // Drops the sizes no list filled, leaving picks in ascending size with no gaps.
  std::erase(picks, nullptr);
  std::vector<scored_model> front;
  for (const std::size_t k : front_steps(
           picks.size(), [&](std::size_t k) { return picks[k]->error; })) {
    front.push_back(*picks[k]);
  }
  return front;
}

std::vector<scored_model> display_front(std::vector<scored_model> front,
                                        std::size_t final_at) {
  if (front.size() <= k_front_size) return front;

  // Too many: keep the smallest, the most accurate and the final model,
  // and between them the members that gain the most accuracy (by ratio)
  // over the one before them.
  const std::size_t last = front.size() - 1;
  std::vector<bool> keep(front.size(), false);
  keep[0] = keep[last] = true;
  if (final_at < front.size()) keep[final_at] = true;
  // The final model adds to the count only when it is neither the first nor the last member, which
  // are already counted.
  std::size_t kept = 2 + (final_at > 0 && final_at < last ? 1 : 0);
  std::vector<std::pair<double, std::size_t>> gains;
  for (std::size_t k = 1; k + 1 < front.size(); ++k) {
    // The ratio of the previous member's error to this one's: for errors 0.1 then 0.02 the gain is
    // 5.
    gains.emplace_back(
        floored_error(front[k - 1].error) / floored_error(front[k].error), k);
  }
  // Stable, so that equal gains keep the smaller model first.
  std::stable_sort(
      gains.begin(), gains.end(),
      [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [gain, k] : gains) {
    if (kept == k_front_size) break;
    if (keep[k]) continue;
    keep[k] = true;
    ++kept;
  }
  std::vector<scored_model> result;
  for (std::size_t k = 0; k < front.size(); ++k) {
    if (keep[k]) result.push_back(std::move(front[k]));
  }
  return result;
}

}  // namespace gepfit
