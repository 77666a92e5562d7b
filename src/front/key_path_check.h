#ifndef GEPFIT_FRONT_KEY_PATH_CHECK_H_
#define GEPFIT_FRONT_KEY_PATH_CHECK_H_

#include <cstdio>

#include "front/run_settings.h"

namespace gepfit {

// Checks, before any data is read, that the key file named by `outfile`
// can take a key file: it must not be a folder, and it must not be the
// data file itself, through whatever path or link. Reports the first
// problem on `out` and returns false; true when there is no outfile.
bool key_path_usable(const run_settings& settings, std::FILE* out);

}  // namespace gepfit

#endif  // GEPFIT_FRONT_KEY_PATH_CHECK_H_
