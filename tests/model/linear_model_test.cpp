/*
 * Tests linear models whose genes carry constants. It covers how each '?' takes its value, how
 * trees are built and evaluated, how the formula is printed and how doubles are written as text
 * that reads back exactly.
 */
#include "model/linear_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "expr/limits.h"

namespace gepfit {
namespace {

// Gives column k's terminal letter as a one-character name, for model_formula.
std::string letter_name(int k) { return std::string(1, terminal_letter(k)); }

// 1.5 - 2 * (a * ?) + 0.25 * sin(? + b) with the constants 3 and -0.5.
linear_model two_gene_model() {
  linear_model model;
  model.genes = {{"*a?", {3.0}}, {"S+?b", {-0.5}}};
  model.coefficients = {1.5, -2.0, 0.25};
  return model;
}

TEST(LinearModelTest, ConstantsFollowKarvaOrder) {
  // Read level by level: '-' takes '*' and the first constant (10), then
  // '*' takes the second (2) and 'a'.
  const constant_gene gene{"-*??a", {10.0, 2.0}};
  const symbol_classes classes =
      model_classes(1, k_default_functions1, k_default_functions2);
  // Coefficients {0, 1} mean no constant term and a weight of 1, so the result is the gene's own
  // value, 2 * 5 - 10 = 0.
  const linear_model model{{gene}, {0.0, 1.0}};
  const auto trees = build_model_trees(model, classes);
  ASSERT_EQ(trees.size(), 1u);
  const std::string terminals = make_terminals(1);
  const double row[] = {5.0};
  EXPECT_EQ(eval_linear_model(model, trees, terminals.c_str(), row),
            0.0 + 1.0 * ((2.0 * 5.0) - 10.0));
}

TEST(LinearModelTest, EvaluatesAndWritesInFullPrecision) {
  const linear_model model = two_gene_model();
  const symbol_classes classes =
      model_classes(2, k_default_functions1, k_default_functions2);
  const auto trees = build_model_trees(model, classes);
  ASSERT_EQ(trees.size(), 2u);
  const std::string terminals = make_terminals(2);
  const double row[] = {0.1, 0.7};
  const double expected =
      1.5 + -2.0 * (0.1 * 3.0) + 0.25 * std::sin(-0.5 + 0.7);
  EXPECT_EQ(eval_linear_model(model, trees, terminals.c_str(), row), expected);
  // Negative numbers print in parentheses, as -2 and -0.5 do here, and the formula names inputs
  // through letter_name.
  EXPECT_EQ(model_formula(model, 2, k_default_functions1, k_default_functions2,
                          letter_name),
            "1.5 + (-2)*(a*3) + 0.25*sin(((-0.5)+b))");
  // 7 matches the two genes' 3 + 4 symbols.
  EXPECT_EQ(model_size(model), 7);
}

TEST(LinearModelTest, RejectsGenesThatDoNotMatchTheirConstants) {
  const symbol_classes classes =
      model_classes(1, k_default_functions1, k_default_functions2);
  // In each gene the '?' symbols and the values differ in count, or the symbols cannot form a
  // tree, so no tree may be built.
  const constant_gene cases[] = {
      {"*a?", {}},     // a constant without a value
      {"*aa", {1.0}},  // a value without a constant
      {"*a", {}},      // symbols that run out
      {"a?", {1.0}},   // symbols past the frame
  };
  for (const constant_gene& gene : cases) {
    EXPECT_EQ(build_constant_et(gene, classes), nullptr) << gene.symbols;
  }
}

TEST(LinearModelTest, ExactTextReadsBack) {
  // 1/3 has no short decimal form and 5e-324 is the smallest subnormal, so too few digits in the
  // text would fail to read back the same value.
  for (double value : {0.1, -1e-300, 1.0 / 3.0, 5e-324, 123456789.0}) {
    EXPECT_EQ(std::strtod(exact_text(value).c_str(), nullptr), value);
  }
  // Infinities and NaN are written as inf, -inf and nan.
  EXPECT_EQ(exact_text(INFINITY), "inf");
  EXPECT_EQ(exact_text(-INFINITY), "-inf");
  EXPECT_EQ(exact_text(NAN), "nan");
}

}  // namespace
}  // namespace gepfit
