#ifndef GEPFIT_APP_INPUT_NAME_H_
#define GEPFIT_APP_INPUT_NAME_H_

#include <string>

#include "data/dataset.h"

namespace gepfit {

// How the extended search's console names input k: by the header's name
// for its column, else (no header, or an empty name) by its letter a to z
// and past z by its number, x27, x28 and on.
std::string input_name(const dataset& data, int k);

}  // namespace gepfit

#endif  // GEPFIT_APP_INPUT_NAME_H_
