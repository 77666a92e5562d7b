#ifndef GEPFIT_UNITS_DIMENSIONAL_ANALYSIS_H_
#define GEPFIT_UNITS_DIMENSIONAL_ANALYSIS_H_

#include <functional>
#include <string>
#include <vector>

#include "units/dimension.h"
#include "units/rational.h"

namespace gepfit {

// What the units of a table say of any law it holds: y = m(x) f(π1, ...,
// πk), m a product of powers of the inputs with the target's dimension and
// each πj a dimensionless product of powers of them (Buckingham's
// theorem). k is the inputs' count less the rank of their dimensions.
struct dimensional_groups {
  // Each group's whole exponents of the inputs, the smallest that the
  // choice of m and the groups allows, its own input's exponent positive.
  std::vector<std::vector<int>> groups;
  // The exponents of m(x); none when no product of the inputs' powers has
  // the target's dimension (a constant with a unit is then missing).
  bool has_scale = false;
  std::vector<rational> scale;
};

// The groups and m(x) of the smallest exponents in all: every choice of
// inputs that spans the dimensions is tried (up to a bound, then the
// first), each other input giving one group.
dimensional_groups analyse_dimensions(const std::vector<dimension>& inputs,
                                      const dimension& target);

// A product of powers as a formula over the inputs' names: "q1*q2/(eps*r^2)",
// "v^(1/2)", "1" when every exponent is 0.
std::string monomial_text(const std::vector<rational>& exponents,
                          const std::function<std::string(int)>& name);

std::vector<rational> as_rational(const std::vector<int>& exponents);

}  // namespace gepfit

#endif  // GEPFIT_UNITS_DIMENSIONAL_ANALYSIS_H_
