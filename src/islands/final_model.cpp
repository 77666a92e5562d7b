#include "islands/internal/final_model.h"

#include <utility>
#include <vector>

#include "islands/internal/constant_snap.h"
#include "islands/internal/final_choice.h"
#include "islands/internal/multigene_eval.h"
#include "islands/internal/pareto_front.h"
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

void decide_outcome(search_result& result, double target) {
  if (result.end == search_end::interrupted) return;
  if (!meets(result.best, target)) {
    // The searches end as met only with a model that meets the target,
    // which the choice then keeps and no snap takes below it.
    result.target_generation = -1;
    return;
  }
  result.end = search_end::target_reached;
  if (result.target_generation < 0) {
    result.target_generation = result.best.generation;
  }
}

}  // namespace

void settle_final_model(search_result& result,
                        const search_options& settings,
                        const stop_request& stop,
                        const data_columns& data) {
  result.last_improvement = result.best;
  if (result.front.empty()) return;
  if (!stop.hurried()) {
    for (scored_model& m : result.front) snap_constants(m, data, settings);
    result.front = front_steps_of(std::move(result.front));
  }
  const std::size_t chosen =
      final_choice(result.front, data.nrows, settings.r2_target);
  result.best = result.front[chosen];
  decide_outcome(result, settings.r2_target);
  result.front = display_front(std::move(result.front), chosen);
}

}  // namespace gepfit
