#ifndef GEPFIT_MODEL_TARGET_FUNCTION_H_
#define GEPFIT_MODEL_TARGET_FUNCTION_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gepfit {

// A function of the target that turns many laws into a sum of simple
// terms: m0/sqrt(1 - v²/c²) has 1/y² = 1/m0² - v²/(m0 c)², a distance
// has y² = dx² + dy², a Boltzmann factor log y = log n0 - E/kT. A search
// of T(y) as the usual sum of genes, z ≈ c0 + c1 g1 + ..., gives the model
// y ≈ a + b F(z) of the target, F the inverse of T. The values are those
// a key file and a saved search state record.
enum class target_transform : std::uint8_t {
  // z = y / m(x),  F(z) = m(x) z: m a product of whole powers of inputs
  // (target_function::powers), as laws are a product of powers times a
  // function of ratios of their inputs: n0 (1 + p E cos(t) / kT).
  per_power = 0,
  inverse = 1,         // z = 1/y,    F(z) = 1/z
  square = 2,          // z = y²,     F(z) = sqrt|z|
  inverse_square = 3,  // z = 1/y²,   F(z) = 1/sqrt|z|
  logarithm = 4,       // z = ln|y|,  F(z) = exp(z)
};
inline constexpr std::uint8_t k_last_target_transform = 4;

// A transform with what it needs of the data.
struct target_function {
  target_function(target_transform k = target_transform::inverse) : kind(k) {}
  target_transform kind;
  std::vector<int> powers;  // per_power: input k's whole exponent in m(x)
};

bool operator==(const target_function& a, const target_function& b);

// The exponents a product of powers may give an input.
inline constexpr int k_max_target_power = 3;

// T(y) as a formula over the target's name and the inputs' names
// (input(k)): "1/y^2", "ln|y|", "y/(a*b^2)" for m(x) = a b².
std::string target_function_text(const target_function& t,
                                 const std::string& target,
                                 const std::function<std::string(int)>& input);

}  // namespace gepfit

#endif  // GEPFIT_MODEL_TARGET_FUNCTION_H_
