#ifndef GEPFIT_EVOLVE_SEARCH_SETTINGS_CHECK_H_
#define GEPFIT_EVOLVE_SEARCH_SETTINGS_CHECK_H_

#include "evolve/extended_search.h"
#include "evolve/pass_data.h"

namespace gepfit {

// Throws std::invalid_argument, saying why, for settings the extended
// search cannot run on `data`: sizes out of range, or a function set that
// holds the constant symbol, whose reads the gene's numbers could not
// back (none when there are no constants). The front end refuses these
// first; this keeps the search from reading past its numbers regardless.
void check_search_settings(const search_settings& settings,
                           const pass_data& data);

}  // namespace gepfit

#endif  // GEPFIT_EVOLVE_SEARCH_SETTINGS_CHECK_H_
