/*
 * Turns a header's unit texts into the dimensional analysis the search and the console use.
 * analyse_units reads each unit's dimension, hands them to analyse_dimensions, and keeps m(x)'s
 * exponents for the search only when they fit. analysis_text and units_text write the result and
 * the units as text.
 */
#include "units/unit_analysis.h"

#include <cstdlib>

#include "units/unit_parser.h"

namespace gepfit {

unit_analysis analyse_units(const std::vector<std::string>& units,
                            int nvars,
                            int max_power) {
  unit_analysis a;
  // A unit read with a fault comes back with its dims cleared, so here it counts as a pure number.
  a.target = read_unit(units[0]).dims;
  for (int k = 1; k <= nvars && k < static_cast<int>(units.size()); ++k) {
    a.inputs.push_back(read_unit(units[k]).dims);
  }
  a.groups = analyse_dimensions(a.inputs, a.target);
  if (!a.groups.has_scale) return a;
  bool any = false;
  for (const rational& e : a.groups.scale) {
    // Example: with max_power 2, a scale exponent of 1/2 or 3 leaves search_powers empty, while 2,
    // -1 gives {2, -1}.
    if (!e.whole() || std::abs(e.num) > max_power) return a;
    any = any || !e.zero();
  }
  // A dimensionless target: y / 1 is the target's own search.
  if (!any) return a;
  for (const rational& e : a.groups.scale) {
    a.search_powers.push_back(static_cast<int>(e.num));
  }
  return a;
}

std::string analysis_text(const unit_analysis& a,
                          const std::string& target,
                          const std::vector<std::string>& inputs) {
  const auto name = [&](int k) { return inputs[k]; };
  std::string groups;
  for (const std::vector<int>& g : a.groups.groups) {
    if (!groups.empty()) groups += ", ";
    groups += monomial_text(as_rational(g), name);
  }
  if (!a.groups.has_scale) {
    return "no product of the inputs' powers has the unit of " + target +
           (groups.empty() ? std::string(".")
                           : "; dimensionless groups: " + groups);
  }
  std::string m = monomial_text(a.groups.scale, name);
  const std::string f = groups.empty() ? "constant" : "f(" + groups + ")";
  return target + " = " + (m == "1" ? f : m + " * " + f);
}

std::string units_text(const std::vector<std::string>& units,
                       const std::string& target,
                       const std::vector<std::string>& inputs) {
  std::string text = target + " [" + units[0] + "];";
  // units[k + 1] is input k's unit, since units[0] is the target's.
  for (std::size_t k = 0; k < inputs.size() && k + 1 < units.size(); ++k) {
    text += (k == 0 ? " " : ", ") + inputs[k] + " [" + units[k + 1] + "]";
  }
  return text;
}

}  // namespace gepfit
