#include "islands/internal/dimension_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "expr/reading_frame.h"
#include "islands/search.h"
#include "islands/internal/target_transform.h"
#include "islands/search_checks.h"
#include "model/linear_model.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

// a in metres, b in seconds, c in metres, d a pure number; '?' a number.
bool consistent(const std::string& gene, bool pure = false) {
  std::optional<unit_dimension> root;
  if (pure) root = unit_dimension{};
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
                        root);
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

// Where the target's unit is a product of the inputs', each gene has the
// dimension of the function of the target it is a law of, that of y / m(x)
// of the units none: a number in a gene may still take a unit.
TEST(DimensionCheckTest, GenesHaveTheDimensionOfTheirFunctionOfTheTarget) {
  EXPECT_TRUE(consistent("/ac", true));
  EXPECT_TRUE(consistent("d", true));
  EXPECT_FALSE(consistent("a", true));
  EXPECT_FALSE(consistent("*ab", true));
  EXPECT_TRUE(consistent("*?a", true));
  EXPECT_TRUE(consistent("*ab", false));
  // y in m s over a, b: y itself, 1/y, y^2, y / (a b), y / a.
  search_options s;
  s.unit_dimensions = {{1, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0}};
  s.target_dimension = std::array<int, 7>{1, 0, 1, 0, 0, 0, 0};
  target_function per_ab(target_transform::per_power), per_a = per_ab;
  per_ab.powers = {1, 1};
  per_a.powers = {1, 0};
  const struct {
    target_function f;
    std::optional<std::array<int, 7>> genes;
  } cases[] = {
      {target_transform::inverse, std::array<int, 7>{-1, 0, -1, 0, 0, 0, 0}},
      {target_transform::square, std::array<int, 7>{2, 0, 2, 0, 0, 0, 0}},
      {target_transform::inverse_square,
       std::array<int, 7>{-2, 0, -2, 0, 0, 0, 0}},
      {target_transform::logarithm, std::nullopt},
      {per_ab, std::array<int, 7>{}},
      {per_a, std::array<int, 7>{0, 0, 1, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(function_dimension(c.f, s), c.genes)
        << static_cast<int>(c.f.kind);
  }
  s.target_dimension = std::array<int, 7>{};
  const std::array<int, 7> none{};
  EXPECT_EQ(function_dimension(target_transform::logarithm, s), none);
  s.target_dimension.reset();
  EXPECT_EQ(function_dimension(target_transform::square, s), std::nullopt);
}

// m = m0 / sqrt(1 - v^2/c^2) with m0 in kg, v and c in m/s: every model
// the search keeps adds terms of the target's unit, and units keep one
// result at any thread count.
TEST(DimensionCheckTest, ASearchWithUnitsKeepsConsistentModelsOnly) {
  const testing::table t = testing::relativistic_mass(120);
  const std::vector<unit_dimension> dims{{0, 1, 0, 0, 0, 0, 0},
                                         {1, 0, -1, 0, 0, 0, 0},
                                         {1, 0, -1, 0, 0, 0, 0}};
  search_options s;
  s.max_iter = 300;
  s.popsize = 60;
  s.unit_powers = {1, 0, 0};
  s.unit_dimensions.assign(dims.begin(), dims.end());
  s.target_dimension = dims[0];
  const symbol_classes classes =
      model_classes(3, s.functions1.c_str(), s.functions2.c_str());
  // Every gene of a model of y has y's unit; a model lifted from a
  // function of y is one gene over numbers that may take any.
  dimension_check check(dims, dims[0]);
  std::vector<double> first;
  for (const int threads : {1, 2}) {
    s.threads = threads;
    testing::recorder r;
    const search_result result = run_search(s, t.view(), r);
    for (const scored_model& m : result.front) {
      for (const constant_gene& gene : m.model.genes) {
        const int length = static_cast<int>(gene.symbols.size());
        flat_program program(length);
        decode_flat(gene.symbols.c_str(),
                    open_reading_frame(gene.symbols.c_str(), length, classes),
                    classes, program);
        EXPECT_TRUE(check.consistent(program)) << gene.symbols;
      }
    }
    if (first.empty()) first = result.best.model.coefficients;
    EXPECT_EQ(result.best.model.coefficients, first);
  }
}

}  // namespace
}  // namespace gepfit
