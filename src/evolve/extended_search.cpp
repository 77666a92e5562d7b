#include "evolve/extended_search.h"

#include <gsl/gsl_errno.h>
#include <omp.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <memory>

#include "evolve/interrupt.h"
#include "evolve/island.h"
#include "evolve/linear_combination.h"
#include "evolve/multigene_eval.h"
#include "evolve/thread_team.h"

namespace gepfit {
namespace {

constexpr std::size_t k_front_size = 10;

// The seed of island k's stream: the run's seed and k, mixed (SplitMix64's
// finaliser) so that neighbouring seeds give unrelated streams.
std::uint32_t island_seed(int seed, int k) {
  std::uint64_t z = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed))
                     << 32) +
                    static_cast<std::uint64_t>(k) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>(z ^ (z >> 31));
}

double key_of(const found_model& m, double parsimony) {
  return m.model.coefficients.empty()
             ? std::numeric_limits<double>::infinity()
             : selection_key(m.error, m.size, parsimony);
}

// The islands' models that no other beats in both size and accuracy,
// smallest first; at most k_front_size of them, spread over the sizes.
std::vector<found_model> pareto_front(const std::vector<island>& islands) {
  std::vector<found_model> front;
  const std::size_t sizes = islands.front().by_size().size();
  double best_error = std::numeric_limits<double>::infinity();
  for (std::size_t s = 0; s < sizes; ++s) {
    const found_model* pick = nullptr;
    for (const island& isle : islands) {
      const found_model& m = isle.by_size()[s];
      if (m.model.coefficients.empty()) continue;
      if (pick == nullptr || m.error < pick->error) {
        pick = &m;
      }
    }
    if (pick == nullptr) continue;
    // Below the rounding floor accuracies tie, and the smaller model stands.
    const double error = selection_key(pick->error, 0, 0);
    if (error < best_error) {
      best_error = error;
      front.push_back(*pick);
    }
  }
  if (front.size() <= k_front_size) return front;
  // Too many: keep the smallest and the most accurate, and between them
  // the members that gain the most accuracy (by ratio) over the one
  // before them.
  std::vector<std::pair<double, std::size_t>> gains;
  for (std::size_t k = 1; k + 1 < front.size(); ++k) {
    const double before = selection_key(front[k - 1].error, 0, 0);
    const double after = selection_key(front[k].error, 0, 0);
    gains.emplace_back(before / after, k);
  }
  std::stable_sort(gains.begin(), gains.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::size_t> keep{0, front.size() - 1};
  for (std::size_t k = 0; k + 2 < k_front_size; ++k) {
    keep.push_back(gains[k].second);
  }
  std::sort(keep.begin(), keep.end());
  std::vector<found_model> kept;
  for (std::size_t k : keep) kept.push_back(std::move(front[k]));
  return kept;
}

}  // namespace

double extended_search_bytes(const search_settings& s, int nvars, int nrows) {
  const double genes = s.genes;
  const double gene_bytes = 3.0 * s.head + 2;
  const double chromosome =
      genes * gene_bytes + 8.0 * genes * s.constants +  // symbols, numbers
      8.0 * (genes + 1) + 64;                            // coefficients, score
  // A remembered model: its signature, score and coefficients, and the
  // hash table's own share.
  const double memo_entry =
      genes * (1 + gene_bytes + 8.0 * (s.head + 1)) + 8.0 * (genes + 1) + 160;
  const double islands = s.islands;
  // Per thread: the genes' values, the constants' columns, zeros, the
  // centred columns of the fit, a block of slots and the input pointers.
  const double columns = 2 * genes + (s.head + 1) + 1;
  const double threads = std::min(s.threads, s.islands);
  return islands * (2.0 * s.popsize * chromosome +
                    static_cast<double>(k_memo_capacity) * memo_entry) +
         threads * (8.0 * columns * nrows + 8.0 * 256 * (2.0 * s.head + 1) +
                    8.0 * (nvars + s.head + 1));
}

search_result extended_search(const search_settings& s,
                              const pass_data& data,
                              search_reporter& report) {
  assert(s.genes >= 1 && s.genes <= k_max_combined);
  multigene_layout layout;
  layout.genes = s.genes;
  layout.head = s.head;
  layout.constants = s.constants;
  layout.nvars = data.nvars;
  layout.functions1 = s.functions1;
  layout.functions2 = s.functions2;
  const combination_target target =
      make_combination_target(data.target, data.nrows);
  const int team = thread_team_size(s.threads, s.islands);
  std::vector<std::unique_ptr<multigene_evaluator>> evaluators;
  for (int t = 0; t < team; ++t) {
    evaluators.push_back(
        std::make_unique<multigene_evaluator>(layout, data, target));
  }
  std::vector<island> islands;
  islands.reserve(static_cast<std::size_t>(s.islands));
  for (int k = 0; k < s.islands; ++k) {
    islands.emplace_back(s, layout, island_seed(s.seed, k));
  }
  const int nislands = s.islands;
  const std::size_t stride = layout.genes + 1;

  search_result result;
  double best_key = std::numeric_limits<double>::infinity();
  // The best chromosome so far, which a new pass hands to its first island.
  genome_pool champion(layout, 1);
  multigene_score champion_score;
  std::vector<double> champion_coefficients(stride);
  bool have_champion = false;

  const auto reached = [&]() {
    return !result.best.model.coefficients.empty() &&
           result.best.model.rsquare > s.r2_target;
  };
  // Reports the islands' improvements in generation order, island by island
  // on a tie, that beat the best so far.
  const auto gather = [&]() {
    std::vector<std::pair<found_model, int>> found;
    for (int k = 0; k < nislands; ++k) {
      for (found_model& m : islands[k].take_improvements()) {
        found.emplace_back(std::move(m), k);
      }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) {
                       return a.first.generation < b.first.generation;
                     });
    for (auto& [m, k] : found) {
      const double key = key_of(m, s.parsimony);
      if (!(key < best_key)) continue;
      // Once a model meets the target, a smaller one that does not is no
      // improvement, however its size weighs.
      if (reached() && !(m.model.rsquare > s.r2_target)) continue;
      best_key = key;
      result.best = m;
      report.improved(m);
    }
    for (int k = 0; k < nislands; ++k) {
      const island& isle = islands[k];
      const int b = isle.best();
      if (!have_champion || isle.score(b).key < champion_score.key) {
        champion.copy_from(isle.chromosomes(), b, 0);
        champion_score = isle.score(b);
        std::copy_n(isle.coefficients(b), stride,
                    champion_coefficients.data());
        have_champion = true;
      }
    }
  };
  long polish_until = -1;  // once the target is met

  // The constant tuning's solver reports singular steps through GSL's
  // handler, which would abort; its return codes say enough.
  gsl_error_handler_t* const gsl_handler = gsl_set_error_handler_off();
  omp_set_dynamic(0);
  long generation = 0;
  result.end = search_end::generation_limit;
  bool stagnated = false;  // the last pass ended without improving
  for (int pass = 0; pass < s.npass && result.end == search_end::generation_limit; ++pass) {
    std::vector<char> restart(static_cast<std::size_t>(nislands), 1);
    long pass_generations = 0;
    const long pass_start = generation;
    bool first_epoch = true;
    for (;;) {
      const long left = s.max_iter < 0 ? s.migration_interval
                                       : s.max_iter - pass_generations;
      const long epoch = first_epoch ? 0 : std::min<long>(s.migration_interval, left);
      const long start = generation;
#pragma omp parallel for schedule(static, 1) num_threads(team)
      for (int k = 0; k < nislands; ++k) {
        multigene_evaluator& evaluator = *evaluators[omp_get_thread_num()];
        island& isle = islands[k];
        if (restart[k]) {
          isle.restart(evaluator, start);
          if (pass > 0 && k == 0 && have_champion) {
            isle.receive(champion, 0, champion_score,
                         champion_coefficients.data());
          }
        }
        long e = 1;
        for (; e <= epoch && !interrupt_requested(); ++e) {
          isle.step(evaluator, start + e);
        }
        if (epoch > 0 && e > epoch && s.constants > 0 && s.tune_steps > 0) {
          isle.tune_front(evaluator, s.tune_steps, s.tune_count, start + epoch);
        }
      }
      std::fill(restart.begin(), restart.end(), 0);
      first_epoch = false;
      generation += epoch;
      pass_generations += epoch;
      gather();
      std::vector<double> bests;
      for (const island& isle : islands) {
        bests.push_back(isle.score(isle.best()).rsquare);
      }
      report.progressed(generation, bests);
      if (reached()) {
        if (polish_until < 0) polish_until = generation + s.polish;
        if (generation >= polish_until) {
          result.end = search_end::target_reached;
          break;
        }
      }
      if (interrupt_requested()) {
        result.end = search_end::interrupted;
        break;
      }
      if (s.max_iter >= 0 && pass_generations >= s.max_iter) {
        if (reached()) result.end = search_end::target_reached;
        break;
      }
      // A pass that has not improved the best for a while ends.
      stagnated = s.patience > 0 && !reached() &&
                  generation - std::max(result.best.generation, pass_start) >=
                      s.patience;
      if (stagnated) break;
      // Each island's best goes to the next island, round the ring.
      if (nislands > 1) {
        genome_pool migrants(layout, nislands);
        std::vector<multigene_score> scores;
        std::vector<double> coefficients;
        for (int k = 0; k < nislands; ++k) {
          const int b = islands[k].best();
          migrants.copy_from(islands[k].chromosomes(), b, k);
          scores.push_back(islands[k].score(b));
          coefficients.insert(coefficients.end(), islands[k].coefficients(b),
                              islands[k].coefficients(b) + stride);
        }
        for (int k = 0; k < nislands; ++k) {
          islands[(k + 1) % nislands].receive(migrants, k, scores[k],
                                              coefficients.data() + k * stride);
        }
      }
      for (int k = 0; k < nislands; ++k) {
        restart[k] = islands[k].stagnation(generation) >= s.restart_after;
      }
    }
  }
  if (result.end == search_end::generation_limit && stagnated) {
    result.end = search_end::stagnated;
  }
  gsl_set_error_handler(gsl_handler);
  result.generations = generation;
  result.front = pareto_front(islands);
  return result;
}

}  // namespace gepfit
