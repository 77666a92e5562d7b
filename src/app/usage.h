#ifndef GEPFIT_APP_USAGE_H_
#define GEPFIT_APP_USAGE_H_

#include <cstdio>

namespace gepfit {

// The 21 usage lines with the built-in defaults, for a command line
// without arguments; `prog` is the program name as invoked. --help prints
// print_option_help's screen instead.
void print_usage(std::FILE* out, const char* prog);

// The one-line banner printed before the arguments are scanned.
void print_banner(std::FILE* err);

// The 13 lines of extended help (-!).
void print_help(std::FILE* err);

// The program's name and version, and what it was built with.
void print_version(std::FILE* out);

}  // namespace gepfit

#endif  // GEPFIT_APP_USAGE_H_
