#ifndef GEPFIT_PYTHON_FIT_SETTINGS_H_
#define GEPFIT_PYTHON_FIT_SETTINGS_H_

#include <optional>
#include <string>

#include "app/run_settings.h"

namespace gepfit {

// The parameters of a Regressor's fit, typed, each unset one (None) taking
// the chosen search's default as the command line's unnamed options do.
// The Python side checks every value against fit_limits first and names
// the parameter at fault.
struct fit_parameters {
  bool extended = true;
  std::optional<int> population;
  std::optional<long> generations;
  std::optional<int> head_length;
  std::optional<int> passes;
  std::optional<double> target;
  std::optional<int> seed;
  std::optional<std::string> functions1;
  std::optional<std::string> functions2;
  // The extended search's own.
  std::optional<int> genes;
  std::optional<int> islands;
  std::optional<int> constants;
  std::optional<int> tune;
  std::optional<int> transforms;
  std::optional<double> time;
  int threads = 1;
  // The data's shape, which a run records as its -v and -n.
  int nvars = 1;
  int nrows = 2;
};

// The run settings of a fit: those the command line
// "gepfit -vNVARS -nNROWS [the parameters' options]" makes. Throws
// std::invalid_argument, naming the parameter, for a value the searches
// cannot take (the last check after Python's own).
run_settings settings_for_fit(const fit_parameters& parameters);

}  // namespace gepfit

#endif  // GEPFIT_PYTHON_FIT_SETTINGS_H_
