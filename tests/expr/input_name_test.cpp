#include "expr/input_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/linear_model.h"

namespace gepfit {
namespace {

TEST(InputNameTest, NamesEveryVariablePrintably) {
  const std::vector<std::string> header{"rate", "", "t"};
  struct Case {
    int k;
    std::vector<std::string> names;
    const char* name;
  } cases[] = {
      {0, {}, "a"},     {25, {}, "z"},    {26, {}, "x27"},     {29, {}, "x30"},
      {30, {}, "x31"},  {48, {}, "x49"},  {0, header, "rate"}, {1, header, "b"},
      {2, header, "t"}, {3, header, "d"}, {27, header, "x28"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(input_name(c.k, c.names), c.name) << c.k;
  }
}

TEST(InputNameTest, NoNameHoldsAByteOutsidePrintableAscii) {
  for (int k = 0; k < 49; ++k) {
    for (char c : input_name(k)) {
      EXPECT_TRUE(c > ' ' && c < 0x7F) << k;
    }
  }
}

std::string letters(int k) {
  return std::string(1, static_cast<char>('a' + k));
}

// Each node is written by its kind in the decoded tree, whatever sets its
// symbol is in as well.
TEST(ModelFormulaTest, WritesEachNodeByItsKind) {
  struct Case {
    const char* gene;
    const char* functions1;
    const char* functions2;
    const char* formula;
  } cases[] = {
      {"+Aba", "Ab", "+*-/^", "0 + 1*(abs(a)+b)"},
      {"Sa", "ACDELQRS", "+*-/^", "0 + 1*sin(a)"},
      {"-a?", "ACDELQRS", "+*-/^", "0 + 1*(a-(-2))"},
      {"+ab", "ACDELQRS", "+*-/a", "0 + 1*(a+b)"},
      {"A+ab", "A", "+A", "0 + 1*abs((a+b))"},
      {"X+ab", "X", "+", "0 + 1*((a+b))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gene);
    linear_model model;
    model.genes = {{c.gene, {}}};
    if (std::string(c.gene).find('?') != std::string::npos) {
      model.genes[0].constants = {-2.0};
    }
    model.coefficients = {0.0, 1.0};
    EXPECT_EQ(model_formula(model, 2, c.functions1, c.functions2, letters),
              c.formula);
  }
}

}  // namespace
}  // namespace gepfit
