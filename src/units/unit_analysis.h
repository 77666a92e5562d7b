#ifndef GEPFIT_UNITS_UNIT_ANALYSIS_H_
#define GEPFIT_UNITS_UNIT_ANALYSIS_H_

#include <cstdio>
#include <string>
#include <vector>

#include "units/dimensional_analysis.h"

namespace gepfit {

// The dimensional analysis of a table whose header gave units: its
// dimensionless groups and the product of the inputs' powers m(x) with
// the target's unit, y = m(x) f(groups).
struct unit_analysis {
  dimension target{};             // the target's dimension
  std::vector<dimension> inputs;  // each input's
  dimensional_groups groups;
  // m(x)'s exponents when they are whole, none beyond max_power, and not
  // all 0; empty otherwise.
  std::vector<int> search_powers;
};

// The analysis of the target's and the first `nvars` inputs' units
// (`units`, target first, as a header writes them, each one read).
unit_analysis analyse_units(const std::vector<std::string>& units,
                            int nvars,
                            int max_power);

// "F = q1^2/(eps*r^2) * f(q2/q1)", over the target's and the inputs'
// names as the console writes them.
std::string analysis_text(const unit_analysis& analysis,
                          const std::string& target,
                          const std::vector<std::string>& inputs);

// "F [N]; q1 [C], r [m]".
std::string units_text(const std::vector<std::string>& units,
                       const std::string& target,
                       const std::vector<std::string>& inputs);

}  // namespace gepfit

#endif  // GEPFIT_UNITS_UNIT_ANALYSIS_H_
