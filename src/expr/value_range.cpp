#include "expr/value_range.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace gepfit {
namespace {

constexpr double k_inf = HUGE_VAL;

// The library's functions promise no correct rounding, nor even a
// monotone one: their bounds step outwards by a few units.
double below(double x) {
  for (int i = 0; i < 4; ++i) x = std::nextafter(x, -k_inf);
  return x;
}
double above(double x) {
  for (int i = 0; i < 4; ++i) x = std::nextafter(x, k_inf);
  return x;
}

bool may_be_infinite(const value_range& r) {
  return r.lo == -k_inf || r.hi == k_inf;
}

bool contains_zero(const value_range& r) { return r.lo <= 0.0 && r.hi >= 0.0; }

// A product of bounds where zero times an infinity counts as zero: the
// products near it are covered by the other corners.
double corner(double a, double b) { return a == 0.0 || b == 0.0 ? 0.0 : a * b; }

value_range add(const value_range& a, const value_range& b) {
  value_range r;
  r.lo = a.lo + b.lo;
  r.hi = a.hi + b.hi;
  if (std::isnan(r.lo)) r.lo = -k_inf;
  if (std::isnan(r.hi)) r.hi = k_inf;
  r.nan = a.nan || b.nan || (a.lo == -k_inf && b.hi == k_inf) ||
          (a.hi == k_inf && b.lo == -k_inf);
  return r;
}

value_range negate(const value_range& a) { return {-a.hi, -a.lo, a.nan}; }

value_range multiply(const value_range& a, const value_range& b) {
  const double c[] = {corner(a.lo, b.lo), corner(a.lo, b.hi),
                      corner(a.hi, b.lo), corner(a.hi, b.hi)};
  value_range r{*std::min_element(c, c + 4), *std::max_element(c, c + 4)};
  r.nan = a.nan || b.nan || (contains_zero(a) && may_be_infinite(b)) ||
          (contains_zero(b) && may_be_infinite(a));
  return r;
}

// The evaluator's division: a zero divisor gives -1, 0 or 1.
value_range divide(const value_range& a, const value_range& b) {
  value_range r{-k_inf, k_inf};
  r.nan = a.nan || b.nan || (may_be_infinite(a) && may_be_infinite(b));
  if (b.nonzero() && a.finite() && b.finite()) {
    const double c[] = {a.lo / b.lo, a.lo / b.hi, a.hi / b.lo, a.hi / b.hi};
    r.lo = *std::min_element(c, c + 4);
    r.hi = *std::max_element(c, c + 4);
  }
  return r;
}

value_range absolute(const value_range& a) {
  if (a.lo >= 0.0) return a;
  if (a.hi <= 0.0) return negate(a);
  return {0.0, std::max(-a.lo, a.hi), a.nan};
}

// |a|^b: bounded when b is one finite number.
value_range power(const value_range& a, const value_range& b) {
  value_range base = absolute(a);
  // pow(-0, -3) is -infinity where the evaluator's |-0| gives +0.
  base.lo += 0.0;
  base.hi += 0.0;
  const bool constant = b.lo == b.hi && !b.nan && std::isfinite(b.lo);
  if (constant && b.lo == 0.0) return value_range::exactly(1.0);
  if (base.lo == 1.0 && base.hi == 1.0 && !base.nan) {
    return value_range::exactly(1.0);
  }
  if (!constant) {
    if (a.nan || b.nan || !b.finite() || !base.finite()) {
      return {0.0, k_inf, a.nan || b.nan};
    }
    // pow is monotone in each operand on a base of one side of 1 and an
    // exponent of one sign, where it is 1: over a box it meets its bounds
    // at the corners, which hold 1 between them when the box spans those.
    const double c[] = {std::pow(base.lo, b.lo), std::pow(base.lo, b.hi),
                        std::pow(base.hi, b.lo), std::pow(base.hi, b.hi)};
    const double lo = *std::min_element(c, c + 4);
    const double hi = *std::max_element(c, c + 4);
    return {std::max(0.0, below(lo)), above(hi), std::isnan(lo + hi)};
  }
  const double to_lo = std::pow(base.lo, b.lo);
  const double to_hi = std::pow(base.hi, b.lo);
  const double lo = std::min(to_lo, to_hi);
  const double hi = std::max(to_lo, to_hi);
  return {std::max(0.0, below(lo)), above(hi), a.nan};
}

// A function that never decreases, computed by the library.
template <typename F>
value_range rising(const value_range& a, F f, double floor) {
  return {std::max(floor, below(f(a.lo))), above(f(a.hi)), a.nan};
}

value_range periodic(const value_range& a) {
  return {-1.0, 1.0, a.nan || may_be_infinite(a)};
}

}  // namespace

value_range value_range::exactly(double value) {
  if (std::isnan(value)) return {-k_inf, k_inf, true};
  return {value, value, false};
}

value_range value_range::any_finite() { return {-DBL_MAX, DBL_MAX, false}; }

bool value_range::finite() const { return !nan && lo > -k_inf && hi < k_inf; }

value_range range_of(operation op, const value_range& a, const value_range& b) {
  switch (op) {
    case operation::add:
      return add(a, b);
    case operation::subtract:
      return add(a, negate(b));
    case operation::multiply:
      return multiply(a, b);
    case operation::divide:
      return divide(a, b);
    case operation::power:
      return power(a, b);
    case operation::absolute:
      return absolute(a);
    case operation::cosine:
    case operation::sine:
      return periodic(a);
    case operation::cube_root:
      return rising(a, ops::cube_root, -k_inf);
    case operation::exponential:
      return rising(a, ops::exponential, 0.0);
    case operation::logarithm:
      return rising(absolute(a), ops::logarithm, -k_inf);
    case operation::square_root: {
      // Correctly rounded, so its bounds are exact.
      const value_range m = absolute(a);
      return {std::sqrt(m.lo), std::sqrt(m.hi), a.nan};
    }
    case operation::round:
      return {ops::round(a.lo), ops::round(a.hi), a.nan};
    case operation::zero:
      break;
  }
  return value_range::exactly(0.0);
}

}  // namespace gepfit
