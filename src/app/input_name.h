#ifndef GEPFIT_APP_INPUT_NAME_H_
#define GEPFIT_APP_INPUT_NAME_H_

#include <string>

#include "data/dataset.h"

namespace gepfit {

// How the extended search's console names input k: by the header's name
// for its column, else (no header, or an empty name) by its letter a to z
// and past z by its number, x27, x28 and on.
std::string input_name(const dataset& data, int k);

// How the data echo and the screening name input k by its place, whatever
// the header: the classic search by its terminal symbol, as its formulas
// write it ('a' + k, past z the bytes after it), the extended search a to
// z and then x27, x28, ...
std::string place_name(int k, bool extended);

}  // namespace gepfit

#endif  // GEPFIT_APP_INPUT_NAME_H_
