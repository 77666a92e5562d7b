#ifndef GEPFIT_APP_OPTION_HELP_H_
#define GEPFIT_APP_OPTION_HELP_H_

#include <cstdio>

namespace gepfit {

// The --help screen on `out`: the usage line, the positional arguments,
// every short option with the values the checks accept and its defaults
// in both searches, then the long options with theirs. The manual page and
// the documentation of the options are tested against it, so it is the
// one list of what gepfit takes. `prog` is the program name as invoked.
// The usage screen of a bare command line is print_usage's, unchanged.
void print_option_help(std::FILE* out, const char* prog);

}  // namespace gepfit

#endif  // GEPFIT_APP_OPTION_HELP_H_
