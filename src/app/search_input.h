#ifndef GEPFIT_APP_SEARCH_INPUT_H_
#define GEPFIT_APP_SEARCH_INPUT_H_

#include <cstdio>
#include <string>

#include "data/dataset.h"

namespace gepfit {

// Whether the data read from `path` can feed the extended search; when
// not, says why on `out`, naming the row and the input at fault.
bool fits_extended_search(const dataset& data,
                          const std::string& path,
                          std::FILE* out);

}  // namespace gepfit

#endif  // GEPFIT_APP_SEARCH_INPUT_H_
