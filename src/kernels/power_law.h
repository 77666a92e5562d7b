#ifndef GEPFIT_KERNELS_POWER_LAW_H_
#define GEPFIT_KERNELS_POWER_LAW_H_

#include <vector>

#include "kernels/columns.h"

namespace gepfit {

// A simple exponent: num / den with den 1, 2 or 3.
struct simple_exponent {
  int num = 0;
  int den = 1;
  double value() const { return static_cast<double>(num) / den; }
  bool operator==(const simple_exponent&) const = default;
};

// The nearest simple exponent to `e`, the smaller denominator on a tie.
simple_exponent nearest_simple_exponent(double e);

// A product of powers y ~ k * |x1|^a1 * ... * |xn|^an found in the data.
struct power_law {
  bool found = false;
  std::vector<double> exponents;         // as fitted, one per input
  std::vector<simple_exponent> snapped;  // the simple ones near them
};

// Fits log|y| = log k + sum a_i log|x_i| by least squares on the rows where
// y and every input are nonzero and finite, each row's error scaled by |y|
// (so that additive noise on small targets weighs little), by Householder
// QR (householder_qr), and snaps each exponent to the nearest simple one.
// A few rows (one in ten at most) of the other sign than most are taken
// for noise about a target near 0: the fit leaves them out, and the rows
// of up to twice their size. Finds nothing when more rows change sign,
// when too few rows remain, or when there are more inputs than one fit
// combines. An input that does not vary gets exponent 0, and so does one
// whose log the earlier inputs' logs make up (within the rank threshold).
// Whether the law explains y well is for the caller to judge, on the data
// itself.
power_law fit_power_law(const data_columns& data);

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_POWER_LAW_H_
