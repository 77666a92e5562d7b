#ifndef GEPFIT_ISLANDS_INTERNAL_STAGED_SEARCH_H_
#define GEPFIT_ISLANDS_INTERNAL_STAGED_SEARCH_H_

#include "islands/internal/held_out.h"
#include "islands/search.h"
#include "kernels/columns.h"

namespace gepfit {

// The whole extended search: the search of the target, then, when it
// ends without an exact law and settings.transforms allows, the searches
// of functions of the target (target_transform.h), each as a search of
// its own on the same inputs with its own seed. Their models, as models
// of the target, are improvements when they beat the best so far and
// join the front; the final model is chosen from the whole front. Every
// search is deterministic, so one seed still gives one result. The
// searches see rows.searched; the final choice also rows.held_out.
search_result search_with_transforms(const search_options& settings,
                                     const search_links& links,
                                     const run_rows& rows,
                                     search_reporter& report);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_STAGED_SEARCH_H_
