#ifndef GEPFIT_RUNTIME_VERSION_H_
#define GEPFIT_RUNTIME_VERSION_H_

#include <string>

namespace gepfit {

// The version of gepfit and gepkey, set in one place by the build.
const char* program_version();

// What the programs were built with: "GSL 2.7.1, OpenMP 4.5 (201511)".
std::string build_libraries();

}  // namespace gepfit

#endif  // GEPFIT_RUNTIME_VERSION_H_
