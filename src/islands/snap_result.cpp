#include <algorithm>

#include "islands/internal/constant_snap.h"
#include "islands/internal/multigene_eval.h"
#include "islands/search.h"

namespace gepfit {

int snap_result(search_result& result,
                const search_options& settings,
                const data_columns& data) {
  if (settings.stop.hurried() || result.best.model.coefficients.empty()) {
    return 0;
  }
  const int snapped = snap_constants(result.best, data, settings);
  for (scored_model& m : result.front) snap_constants(m, data, settings);
  // A snap may cost a member a little accuracy: the front keeps only
  // members more accurate than every smaller one.
  std::vector<scored_model> front;
  for (scored_model& m : result.front) {
    if (!front.empty() &&
        !(floored_error(m.error) < floored_error(front.back().error))) {
      continue;
    }
    front.push_back(std::move(m));
  }
  result.front = std::move(front);
  return snapped;
}

}  // namespace gepfit
