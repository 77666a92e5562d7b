#ifndef GEPFIT_ISLANDS_SEARCH_SETTINGS_CHECK_H_
#define GEPFIT_ISLANDS_SEARCH_SETTINGS_CHECK_H_

#include "islands/extended_search.h"
#include "kernels/columns.h"

namespace gepfit {

// Throws std::invalid_argument, saying why, for settings the extended
// search cannot run on `data`: sizes out of range, or a function set that
// holds the constant symbol, whose reads the gene's numbers could not
// back (none when there are no constants). The front end refuses these
// first; this keeps the search from reading past its numbers regardless.
void check_search_settings(const search_settings& settings,
                           const data_columns& data);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_SEARCH_SETTINGS_CHECK_H_
