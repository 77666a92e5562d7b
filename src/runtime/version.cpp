#include "runtime/version.h"

#include <gsl/gsl_version.h>

namespace gepfit {
namespace {

// The OpenMP version that a value of the _OPENMP macro (its date) names.
const char* openmp_name(long date) {
  const struct {
    long date;
    const char* name;
  } versions[] = {{200505, "2.5"}, {200805, "3.0"}, {201107, "3.1"},
                  {201307, "4.0"}, {201511, "4.5"}, {201811, "5.0"},
                  {202011, "5.1"}, {202111, "5.2"}, {202411, "6.0"}};
  for (const auto& v : versions) {
    if (v.date == date) return v.name;
  }
  return "of an unknown date";
}

}  // namespace

const char* program_version() { return GEPFIT_VERSION; }

std::string build_libraries() {
  std::string text = std::string("GSL ") + GSL_VERSION;
#ifdef _OPENMP
  text += std::string(", OpenMP ") + openmp_name(_OPENMP) + " (" +
          std::to_string(_OPENMP) + ")";
#endif
  return text;
}

}  // namespace gepfit
