#ifndef GEPFIT_KERNELS_SIMPLE_VALUES_H_
#define GEPFIT_KERNELS_SIMPLE_VALUES_H_

#include <vector>

namespace gepfit {

// How far from a number, relative to it, a simple value may lie to be
// tried in its place: farther, no fit could prefer it.
constexpr double k_simple_reach = 0.02;

// The simple numbers within `reach` * |v| of v, simplest first: the
// fractions p / q of small denominators, then the rational multiples of pi
// and those of 1 / pi (a law's 4 pi epsilon), then those of pi² and 1/pi². None for 0 or a number that
// is not finite.
std::vector<double> simple_values_near(double v, double reach = k_simple_reach);

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_SIMPLE_VALUES_H_
