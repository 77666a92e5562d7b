#ifndef GEPFIT_UNITS_RATIONAL_H_
#define GEPFIT_UNITS_RATIONAL_H_

#include <cstdint>
#include <numeric>
#include <string>

namespace gepfit {

// An exact fraction, in lowest terms with a positive denominator: the
// exponents of dimensional analysis, where a rounded exponent would make
// a group that is not dimensionless.
struct rational {
  std::int64_t num = 0;
  std::int64_t den = 1;

  rational() = default;
  rational(std::int64_t n, std::int64_t d = 1) : num(n), den(d) {
    if (den < 0) {
      num = -num;
      den = -den;
    }
    const std::int64_t g = std::gcd(num, den);
    if (g > 1) {
      num /= g;
      den /= g;
    }
  }

  bool zero() const { return num == 0; }
  bool whole() const { return den == 1; }
  friend rational operator+(rational a, rational b) {
    return {a.num * b.den + b.num * a.den, a.den * b.den};
  }
  friend rational operator-(rational a, rational b) {
    return {a.num * b.den - b.num * a.den, a.den * b.den};
  }
  friend rational operator*(rational a, rational b) {
    return {a.num * b.num, a.den * b.den};
  }
  friend rational operator/(rational a, rational b) {
    return {a.num * b.den, a.den * b.num};
  }
  friend bool operator==(rational a, rational b) {
    return a.num == b.num && a.den == b.den;
  }
};

// "2", "-1/2".
inline std::string rational_text(rational r) {
  return r.whole() ? std::to_string(r.num)
                   : std::to_string(r.num) + "/" + std::to_string(r.den);
}

}  // namespace gepfit

#endif  // GEPFIT_UNITS_RATIONAL_H_
