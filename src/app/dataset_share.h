#ifndef GEPFIT_APP_DATASET_SHARE_H_
#define GEPFIT_APP_DATASET_SHARE_H_

#include <optional>

#include "data/dataset.h"
#include "islands/island_exchange.h"

namespace gepfit {

// Hands the leader's data to every process of a shared run: its counts and
// names first, then a column at a time, so that no process holds more than
// the data and one column's bytes besides. `data` is what the leader
// loaded (nothing when it could not) and is ignored elsewhere. Returns
// each process's copy, or nothing on every process when the leader had
// none.
std::optional<dataset> share_dataset(std::optional<dataset> data,
                                     island_exchange& exchange);

}  // namespace gepfit

#endif  // GEPFIT_APP_DATASET_SHARE_H_
