/*
 * Rounds v to the nearest multiple of 1/q, pi/q, 1/(q pi), pi²/q and 1/(q pi²) for each small q,
 * keeping each distinct, nonzero, finite candidate that lies within reach; candidates come out in
 * the order of the loops.
 */
#include "kernels/simple_values.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gepfit {
namespace {

constexpr int k_denominators[] = {1, 2, 3, 4, 5, 6, 8, 10, 12};
constexpr int k_pi_denominators[] = {1, 2, 3, 4, 6, 8, 12};

}  // namespace

std::vector<double> simple_values_near(double v, double reach) {
  std::vector<double> values;
  if (v == 0.0 || !std::isfinite(v)) return values;
  const auto offer = [&](double c) {
    if (c == 0.0 || !std::isfinite(c)) return;
    // Example: for v = 3.14 and reach 0.02 the window is 0.0628, so 3 (0.14 away) is left out
    // while 3.2 from q = 5 (0.06 away) is kept.
    if (!(std::fabs(c - v) <= reach * std::fabs(v))) return;
    // Different q can round to the same value: for v = 3.14, both q = 1 and q = 2 give 3.
    if (std::find(values.begin(), values.end(), c) != values.end()) return;
    values.push_back(c);
  };
  const double pi = std::numbers::pi;
  for (const int q : k_denominators) offer(std::round(v * q) / q);
  for (const int q : k_pi_denominators) offer(std::round(v * q / pi) * pi / q);
  for (const int q : k_pi_denominators) {
    offer(std::round(v * q * pi) / (q * pi));
  }
  // pi squared, of a wave's (k = pi n / d) or a radiation law's.
  const double pi2 = pi * pi;
  for (const int q : k_pi_denominators)
    offer(std::round(v * q / pi2) * pi2 / q);
  for (const int q : k_pi_denominators) {
    offer(std::round(v * q * pi2) / (q * pi2));
  }
  return values;
}

}  // namespace gepfit
