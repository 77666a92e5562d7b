#include "islands/internal/dimension_check.h"

#include <gtest/gtest.h>

#include <string>

#include "expr/reading_frame.h"
#include "model/linear_model.h"

namespace gepfit {
namespace {

// a in metres, b in seconds, c in metres, d a pure number; '?' a number.
bool consistent(const std::string& gene, bool pure = false) {
  const symbol_classes classes = model_classes(4, "ACDELQRS", "+*-/^");
  const int frame = open_reading_frame(
      gene.c_str(), static_cast<int>(gene.size()), classes);
  EXPECT_EQ(frame, static_cast<int>(gene.size())) << gene;
  flat_program program(static_cast<int>(gene.size()));
  decode_flat(gene.c_str(), frame, classes, program);
  dimension_check check({{1, 0, 0, 0, 0, 0, 0},
                         {0, 0, 1, 0, 0, 0, 0},
                         {1, 0, 0, 0, 0, 0, 0},
                         {0, 0, 0, 0, 0, 0, 0}},
                        pure);
  return check.consistent(program);
}

TEST(DimensionCheckTest, LikeQuantitiesAddAndFunctionsTakePureNumbers) {
  struct gene_case {
    const char* gene;  // Karva: the root, then each level's symbols
    bool consistent;
  } const cases[] = {
      {"+ac", true},         // m + m
      {"+ab", false},        // m + s
      {"*ab", true},         // m s
      {"-/ac*d?", true},     // c/(d ?) - a
      {"Sa", false},         // sin(m)
      {"S/ac", true},        // sin(a/c)
      {"E*?a", true},        // exp(? a): the number takes 1/m
      {"L+ab", false},       // log(m + s): inconsistent inside
      {"^ad", false},        // m^d: an exponent that varies
      {"^a?", true},         // m^?: its coefficient absorbs the unit
      {"^/dac", true},       // (a/c)^d
      {"^/acd", false},      // (c/d)^a
      {"^d*ab", false},      // d^(m s)
      {"+Qab", false},       // sqrt(m) + s
      {"-*aQQac", true},     // sqrt(a) sqrt(c) - a
      {"-*QQaac", false},    // sqrt(c) a - sqrt(a)
      {"-DQac", false},      // cbrt(a) - sqrt(c)
      {"+?a", true},         // ? + m
      {"C+ab", false},       // cos of an inconsistent sum
  };
  for (const gene_case& c : cases) {
    EXPECT_EQ(consistent(c.gene), c.consistent) << c.gene;
  }
}

// In the search of y / m(x) of the units, each gene must be a pure number
// too; a number may still take the unit that makes it one.
TEST(DimensionCheckTest, PureGenesAreFunctionsOfTheGroups) {
  EXPECT_TRUE(consistent("/ac", true));
  EXPECT_TRUE(consistent("Sa", false) == false && consistent("d", true));
  EXPECT_FALSE(consistent("a", true));
  EXPECT_FALSE(consistent("*ab", true));
  EXPECT_TRUE(consistent("*?a", true));
  EXPECT_TRUE(consistent("*ab", false));
}

}  // namespace
}  // namespace gepfit
