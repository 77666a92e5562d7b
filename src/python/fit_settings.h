#ifndef GEPFIT_PYTHON_FIT_SETTINGS_H_
#define GEPFIT_PYTHON_FIT_SETTINGS_H_

#include <string>
#include <vector>

#include "app/run_settings.h"

namespace gepfit {

// The settings of a fit from command-line words ("-p30", "--genes=3"),
// read by gepfit's own option scanner and checked as gepfit checks them,
// so a word means in Python what it means on the command line. Throws
// std::invalid_argument with gepfit's message for a bad word or value.
run_settings settings_from_words(const std::vector<std::string>& words);

}  // namespace gepfit

#endif  // GEPFIT_PYTHON_FIT_SETTINGS_H_
