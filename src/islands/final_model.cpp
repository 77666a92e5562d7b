#include "islands/internal/final_model.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expr/limits.h"
#include "islands/internal/bounded_model.h"
#include "islands/internal/constant_snap.h"
#include "islands/internal/exact_refit.h"
#include "islands/internal/final_choice.h"
#include "islands/internal/held_out.h"
#include "islands/internal/multigene_eval.h"
#include "islands/internal/pareto_front.h"
#include "islands/internal/row_batch.h"
#include "islands/internal/side_by_side.h"
#include "islands/internal/stage_parts.h"

namespace gepfit {
namespace {

// A snap may cost a member a little accuracy: the front keeps only
// members more accurate than every smaller one.
std::vector<scored_model> front_steps_of(std::vector<scored_model> members) {
  std::vector<scored_model> front;
  for (scored_model& m : members) {
    if (!front.empty() &&
        !(floored_error(m.error) < floored_error(front.back().error))) {
      continue;
    }
    front.push_back(std::move(m));
  }
  return front;
}

// The numbers a model fits: its genes' constants and its coefficients
// that are not 0.
int parameters_of(const linear_model& model) {
  int count = 0;
  for (const constant_gene& gene : model.genes) {
    count += static_cast<int>(gene.constants.size());
  }
  for (const double c : model.coefficients) count += c != 0.0;
  return count;
}

// A model meets the target on all rows and on those left out, and with
// fewer numbers than rows: one that can pass through every row has found
// nothing.
void decide_outcome(search_result& result, double target, int rows) {
  if (result.end == search_end::interrupted) return;
  const bool held_out_meets = result.validation_rows == 0 ||
                              result.validation_rsquare > target;
  if (!meets(result.best, target) || !held_out_meets ||
      parameters_of(result.best.model) >= rows) {
    if (result.end == search_end::target_reached) {
      result.end = search_end::generation_limit;
    }
    result.target_generation = -1;
    return;
  }
  result.end = search_end::target_reached;
  if (result.target_generation < 0) {
    result.target_generation = result.best.generation;
  }
}

// Which members stay bounded near the data (see bounded_over).
std::vector<bool> bounded_members(const std::vector<scored_model>& front,
                                  const search_options& settings,
                                  const data_columns& data) {
  const symbol_classes classes = model_classes(
      data.nvars, settings.functions1.c_str(), settings.functions2.c_str());
  const std::vector<value_range> box = widened_box(data);
  const value_range target = target_range(data);
  std::vector<bool> bounded;
  for (const scored_model& m : front) {
    bounded.push_back(bounded_over(m.model, classes, box, target));
  }
  return bounded;
}

// Each member's score on the rows left out of the search; none without.
std::vector<validation_score> validation_of(
    const std::vector<scored_model>& front,
    const search_options& settings,
    const run_rows& rows) {
  std::vector<validation_score> scores;
  if (rows.held_out == nullptr) return scores;
  for (const scored_model& m : front) {
    scores.push_back(score_held_out(m.model, *rows.held_out, settings));
  }
  return scores;
}

// snap_constants on every row; on large data, with its numbers tried on
// `sample`, a batch of the rows (drawn at generation 0), and the result
// checked on all.
void snap_member(scored_model& m,
                 const search_options& settings,
                 const data_columns& data,
                 const row_batch& sample) {
  if (!sample.active()) {
    snap_constants(m, data, settings);
  } else {
    snap_constants(m, sample.data(), data, settings);
  }
}

// Every member snapped, side by side on the search's threads, each on
// its own.
void snap_members(std::vector<scored_model>& members,
                  const search_options& settings,
                  const data_columns& data) {
  row_batch sample(data, settings.seed);
  sample.draw(0);
  side_by_side(static_cast<int>(members.size()), settings.threads,
               [&](int k) { snap_member(members[k], settings, data, sample); });
}

// The inputs combined linearly, fitted on the rows searched: the formula
// a user of real data measures any other against, which the front lacks
// when there are more inputs than genes or its members fit the rows'
// noise. None with units, whose sums must add like quantities.
std::optional<scored_model> linear_in_the_inputs(
    const search_options& settings, const data_columns& data) {
  if (data.nvars < 1 || data.nvars > k_max_model_genes ||
      !settings.unit_dimensions.empty()) {
    return std::nullopt;
  }
  const std::string terminals = make_terminals(data.nvars);
  scored_model m;
  for (const char x : terminals) m.model.genes.push_back({std::string(1, x), {}});
  if (!refit_exactly(m, settings, data)) return std::nullopt;
  return m;
}

// The front with `extra` among its members by size (after those of its
// size); where it stands.
std::size_t insert_by_size(std::vector<scored_model>& front,
                           scored_model extra) {
  std::size_t at = 0;
  while (at < front.size() && front[at].size <= extra.size) ++at;
  front.insert(front.begin() + static_cast<std::ptrdiff_t>(at),
               std::move(extra));
  return at;
}

}  // namespace

void settle_final_model(search_result& result,
                        const search_options& settings,
                        const stop_request& stop,
                        const run_rows& rows) {
  result.last_improvement = result.best;
  if (result.front.empty()) return;
  const data_columns& data = rows.searched;
  if (!stop.hurried()) {
    snap_members(result.front, settings, data);
    result.front = front_steps_of(std::move(result.front));
  }
  // Where rows are left out to tell them apart, the linear model of the
  // inputs stands beside the front's members, and in the front shown
  // only if chosen.
  std::optional<std::size_t> linear_at;
  if (rows.held_out != nullptr) {
    if (std::optional<scored_model> linear =
            linear_in_the_inputs(settings, data)) {
      linear_at = insert_by_size(result.front, std::move(*linear));
    }
  }
  const std::vector<validation_score> validation =
      validation_of(result.front, settings, rows);
  std::size_t chosen = final_choice(
      result.front, data.nrows, settings.r2_target,
      bounded_members(result.front, settings, rows.all()), validation);
  if (!validation.empty()) {
    result.validation_rows = rows.held_out->nrows;
    result.validation_rsquare = 1.0 - validation[chosen].error;
    scored_model& m = result.front[chosen];
    refit_exactly(m, settings, rows.all());
    if (!stop.hurried()) {
      row_batch sample(rows.all(), settings.seed);
      sample.draw(0);
      snap_member(m, settings, rows.all(), sample);
    }
  }
  if (linear_at && chosen != *linear_at) {
    result.front.erase(result.front.begin() +
                       static_cast<std::ptrdiff_t>(*linear_at));
    if (chosen > *linear_at) --chosen;
  }
  result.best = result.front[chosen];
  decide_outcome(result, settings.r2_target, rows.all().nrows);
  result.front = display_front(std::move(result.front), chosen);
}

}  // namespace gepfit
