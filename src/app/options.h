#ifndef GEPFIT_APP_OPTIONS_H_
#define GEPFIT_APP_OPTIONS_H_

#include <cstdio>

#include "app/run_settings.h"

namespace gepfit {

// What the command line asks for: a run, nothing more after a help or the
// version, or nothing after an error in it.
enum class scan_outcome { proceed, done, error };

// Reads the options and positional arguments of argv[1..argc-1] into
// `settings`. Option errors and "Argument count error." go to `out`, the
// help to `err`. Long options (--name, --name=value) are read too; --help
// prints the usage screen and the long options on `out`, --version the
// version. Returns error after a bad option or a bad -o/-O word, done after
// printing the help for -!, --help or --version.
scan_outcome scan_options(int argc,
                          char** argv,
                          run_settings& settings,
                          std::FILE* out,
                          std::FILE* err);

// Checks the values in a fixed order and reports the first failure on
// `err`; returns false when the run must end. A thread count below 1 is
// replaced by the OpenMP runtime's default.
bool check_settings(run_settings& settings, std::FILE* err);

// The extended search's own checks, after check_settings: at least one
// generation and one pass, and function sets without a terminal (an
// input's letter or the constant '?'), which the classic search accepts.
// Reports the first failure, on `err` or as the classic "-o error." on
// `out`, and returns false.
bool check_extended_settings(const run_settings& settings,
                             std::FILE* out,
                             std::FILE* err);

}  // namespace gepfit

#endif  // GEPFIT_APP_OPTIONS_H_
