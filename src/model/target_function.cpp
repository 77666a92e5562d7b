/*
 * Compares target transforms by kind and powers, and writes a transform as a formula over the
 * target's name and the inputs' names.
 */
#include "model/target_function.h"

#include <cstdlib>

namespace gepfit {
namespace {

// The inputs of one sign of power, "a*b^2", and how many they are.
std::string product_text(const std::vector<int>& powers,
                         int sign,
                         const std::function<std::string(int)>& input,
                         int* factors) {
  std::string text;
  *factors = 0;
  for (std::size_t k = 0; k < powers.size(); ++k) {
    // A sign of -1 selects the negative exponents as positive powers. For example, powers {1, -2}
    // with sign -1 give "b^2" and one factor, with inputs named a and b.
    const int p = powers[k] * sign;
    if (p <= 0) continue;
    if (!text.empty()) text += '*';
    text += input(static_cast<int>(k));
    if (p > 1) text += "^" + std::to_string(p);
    ++*factors;
  }
  return text;
}

}  // namespace

bool operator==(const target_function& a, const target_function& b) {
  return a.kind == b.kind && a.powers == b.powers;
}

std::string target_function_text(const target_function& t,
                                 const std::string& target,
                                 const std::function<std::string(int)>& input) {
  switch (t.kind) {
    case target_transform::per_power: {
      // y / m(x): the inputs of negative powers join y above the line.
      int up = 0, down = 0;
      const std::string over = product_text(t.powers, -1, input, &up);
      const std::string under = product_text(t.powers, 1, input, &down);
      // For powers {-1, 2} and target y, over is "a" and under is "b^2", giving "y*a/b^2". With
      // two or more factors, under is parenthesised, as in "y/(a*b^2)".
      std::string text = over.empty() ? target : target + "*" + over;
      if (under.empty()) return text;
      return text + "/" + (down > 1 ? "(" + under + ")" : under);
    }
    case target_transform::inverse:
      return "1/" + target;
    case target_transform::square:
      return target + "^2";
    case target_transform::inverse_square:
      return "1/" + target + "^2";
    case target_transform::logarithm:
      return "ln|" + target + "|";
  }
  // A kind outside the listed cases leaves the switch and writes the target unchanged.
  return target;
}

}  // namespace gepfit
