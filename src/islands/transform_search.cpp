/*
 * Shares one search's budget between the target itself and its usable transforms. When any
 * transform is usable, the target's own search gets half the time and generations. Each transform
 * then runs in turn on its z with an even share of what is left, and its ticks follow the
 * generations already run. Its best model and front are lifted back to y and compete with the
 * current best by model_key and r2_target. They also fill a per-size table from which the Pareto
 * front is rebuilt before the end reason and final model are set.
 */
#include "islands/internal/transform_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "islands/internal/final_choice.h"
#include "islands/internal/pareto_front.h"
#include "islands/internal/search_run.h"
#include "islands/internal/target_transform.h"

namespace gepfit {
namespace {

// What a search of a transformed target tells: only the ticks, its
// generations counted after those already run. Its models are of another
// target; the caller hears of them as models of its own.
class tick_reporter : public search_reporter {
 public:
  tick_reporter(search_reporter& to, long offset) : to_(to), offset_(offset) {}
  void improved(const scored_model&) override {}
  void progressed(long, const std::vector<double>&) override {}
  void tick(long generation) noexcept override {
    to_.tick(offset_ + generation);
  }

 private:
  search_reporter& to_;
  long offset_;
};

// An exact model stops the search of further transforms.
bool exact(const scored_model& m) {
  return !m.model.coefficients.empty() && m.error <= k_choice_floor;
}

// R² must be strictly above the target, and a model with no coefficients never meets it.
bool meets(const scored_model& m, double target) {
  return !m.model.coefficients.empty() && m.model.rsquare > target;
}

// Keeps `m` as the most accurate model of its size.
void keep_by_size(std::vector<scored_model>& by_size, scored_model m) {
  if (m.model.coefficients.empty()) return;
  const auto size = static_cast<std::size_t>(m.size);
  // Slots are indexed by size and grown on demand. An empty slot or a strictly smaller error takes
  // the slot, so ties keep the first model.
  if (size >= by_size.size()) by_size.resize(size + 1);
  scored_model& kept = by_size[size];
  if (kept.model.coefficients.empty() || m.error < kept.error) {
    kept = std::move(m);
  }
}

// Whether a transformed target can be searched: finite, and not the same
// on every row (y a constant times m(x), or out of range once squared).
bool fit_for_search(const std::vector<double>& z) {
  for (const double v : z) {
    if (!std::isfinite(v)) return false;
  }
  // A z equal on every row leaves nothing to fit; one differing value is enough.
  return std::any_of(z.begin(), z.end(), [&](double v) { return v != z[0]; });
}

// A seed for the search of transform j, apart from the target's own.
int seed_for(int seed, int j) {
  // Unsigned arithmetic wraps instead of overflowing. Seed 10 gives 11, 12, ... for j = 0, 1, ...,
  // so no transform reuses the target's seed.
  return static_cast<int>(static_cast<unsigned>(seed) + 1u +
                          static_cast<unsigned>(j));
}

}  // namespace

search_result search_with_transforms(const search_options& s,
                                     const data_columns& data,
                                     search_reporter& report) {
  const std::vector<target_function> transforms =
      usable_transforms(data, s, s.transforms);
  const auto start = std::chrono::steady_clock::now();
  search_options first = s;
  if (!transforms.empty()) {
    // The first search takes the larger half of the generations: 7 leave 4 for it and 3 for the
    // transforms.
    first.time_limit = s.time_limit / 2;
    if (s.max_iter >= 0) first.max_iter = s.max_iter - s.max_iter / 2;
  }
  search_result result = search_run(first, data, report).run();
  if (transforms.empty() || exact(result.best) ||
      result.end == search_end::interrupted) {
    choose_final_model(result, data.nrows, s.r2_target);
    return result;
  }
  // The front is rank 0's alone, as the search's own.
  const bool keeps_front = s.exchange == nullptr || s.exchange->rank() == 0;
  std::vector<scored_model> by_size;
  for (scored_model& m : result.front) keep_by_size(by_size, std::move(m));
  // Lower is better; a lifted model must beat this key to become best.
  double best_key = model_key(result.best, s.parsimony);
  bool out_of_time = false;
  long generations = result.generations;
  const int count = static_cast<int>(transforms.size());
  for (int j = 0; j < count; ++j) {
    search_options sub = s;
    sub.checkpoint = nullptr;
    sub.resume.clear();
    sub.seed = seed_for(s.seed, j);
    if (s.time_limit.count() > 0) {
      // The time still left is split evenly among the remaining transforms and recomputed after
      // every run, so time one run leaves unused passes on. For example, 60 s left with 3
      // transforms to go gives 20 s.
      const auto left = start + s.time_limit - std::chrono::steady_clock::now();
      if (left.count() <= 0) {
        out_of_time = true;
        break;
      }
      sub.time_limit =
          std::chrono::duration_cast<std::chrono::nanoseconds>(left) /
          (count - j);
    }
    if (s.max_iter >= 0) {
      const long left = s.max_iter - generations;
      if (left <= 0) break;
      // Generations are shared the same way, with at least 1 each.
      sub.max_iter = std::max(1L, left / (count - j));
    }
    const std::vector<double> z = transformed_target(transforms[j], data);
    // A transform whose z is non-finite or constant is skipped, and its share passes to the rest.
    if (!fit_for_search(z)) continue;
    data_columns of_z = data;
    of_z.target = z.data();
    // Ticks are numbered after the generations already run.
    tick_reporter ticks(report, generations);
    const search_result found = search_run(sub, of_z, ticks).run();
    scored_model m;
    if (lift(transforms[j], found.best, s, data, m)) {
      m.generation += generations;
      const double key = model_key(m, s.parsimony);
      // A model below r2_target can't replace a best that reaches it.
      const bool holds =
          meets(m, s.r2_target) || !meets(result.best, s.r2_target);
      if (key < best_key && holds && shows_better(m, result.best)) {
        best_key = key;
        result.best = m;
        report.improved(result.best);
        if (result.target_generation < 0 && meets(m, s.r2_target)) {
          result.target_generation = m.generation;
        }
      }
      if (keeps_front) keep_by_size(by_size, std::move(m));
    }
    for (const scored_model& member : found.front) {
      if (lift(transforms[j], member, s, data, m)) {
        m.generation += generations;
        keep_by_size(by_size, std::move(m));
      }
    }
    // Generations accumulate, so later lifted models and ticks are numbered after all earlier
    // runs.
    generations += found.generations;
    if (found.end == search_end::interrupted) {
      result.end = search_end::interrupted;
      break;
    }
    if (found.end == search_end::time_limit) out_of_time = true;
    if (exact(result.best)) break;
  }
  result.generations = generations;
  if (keeps_front) result.front = pareto_front({&by_size}, result.best);
  // The end reason, in order of precedence: target reached, out of time, generation limit, else
  // stagnated. An interruption is never overwritten.
  if (result.end != search_end::interrupted) {
    if (meets(result.best, s.r2_target)) {
      result.end = search_end::target_reached;
    } else if (out_of_time) {
      result.end = search_end::time_limit;
    } else if (s.max_iter >= 0 && generations >= s.max_iter) {
      result.end = search_end::generation_limit;
    } else {
      result.end = search_end::stagnated;
    }
  }
  choose_final_model(result, data.nrows, s.r2_target);
  return result;
}

}  // namespace gepfit
