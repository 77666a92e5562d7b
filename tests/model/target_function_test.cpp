// The text of a function of the target, as a resumed run, the console and
// gepkey show name it.
#include "model/target_function.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gepfit {
namespace {

// Exponents are listed in the order of the input names; the cases show a positive power dividing
// the target (m/m_0), a negative one multiplying it (y*v), and zero powers left out of the text.
target_function per_power(std::vector<int> powers) {
  target_function f(target_transform::per_power);
  f.powers = std::move(powers);
  return f;
}

TEST(TargetFunctionTest, WritesTheFunctionOverTheNames) {
  const std::vector<std::string> inputs = {"m_0", "v", "c"};
  const auto input = [&](int k) { return inputs[k]; };
  // Each case pairs a function with the target's name and the exact text expected; the first four
  // cases build f straight from a target_transform.
  const struct {
    const char* what;
    target_function f;
    const char* target;
    const char* text;
  } cases[] = {
      {"inverse", target_transform::inverse, "m", "1/m"},
      {"square", target_transform::square, "d", "d^2"},
      {"inverse square", target_transform::inverse_square, "m", "1/m^2"},
      {"logarithm", target_transform::logarithm, "n", "ln|n|"},
      {"one input", per_power({1, 0, 0}), "m", "m/m_0"},
      {"a product", per_power({1, 0, 2}), "E", "E/(m_0*c^2)"},
      {"powers below the line", per_power({0, -1, 0}), "y", "y*v"},
      {"both", per_power({-2, 0, 3}), "y", "y*m_0^2/c^3"},
  };
  for (const auto& c : cases) {
    // c.what names the failing case in the message.
    EXPECT_EQ(target_function_text(c.f, c.target, input), c.text) << c.what;
  }
}

}  // namespace
}  // namespace gepfit
