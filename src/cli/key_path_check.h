#ifndef GEPFIT_CLI_KEY_PATH_CHECK_H_
#define GEPFIT_CLI_KEY_PATH_CHECK_H_

#include <cstdio>

#include "cli/run_settings.h"

namespace gepfit {

// Checks, before any data is read, that the key file named by `outfile`
// can take a key file: it must not be a folder, nor the data file itself
// through whatever path or link; unless it is a device or FIFO written in
// place, the folder it goes in must exist and let us add a file. Reports
// the first problem on `out` and returns false; true when there is no
// outfile.
bool key_path_usable(const run_settings& settings, std::FILE* out);

}  // namespace gepfit

#endif  // GEPFIT_CLI_KEY_PATH_CHECK_H_
