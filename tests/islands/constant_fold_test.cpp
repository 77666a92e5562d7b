// The numbers of a gene that only shift or scale it, and the model that
// keeps none of them beside a number that cancels it.
#include "islands/internal/constant_fold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "expr/limits.h"
#include "islands/internal/constant_snap.h"
#include "islands/search.h"
#include "islands/search_checks.h"
#include "simplify/compact_formula.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

std::vector<std::pair<int, double>> found(const constant_gene& gene) {
  std::vector<std::pair<int, double>> out;
  for (const foldable_constant& f : foldable_constants(
           gene,
           model_classes(3, k_default_functions1, k_default_functions2))) {
    out.emplace_back(f.index, f.neutral);
  }
  return out;
}

TEST(FoldableConstantsTest, FindsTheNumbersThatShiftOrScaleTheGene) {
  const struct {
    const char* what;
    constant_gene gene;
    std::vector<std::pair<int, double>> folds;
  } cases[] = {
      {"a + k", {"+a?", {3}}, {{0, 0.0}}},
      {"k - a", {"-?a", {3}}, {{0, 0.0}}},
      {"k a", {"*?a", {2}}, {{0, 1.0}}},
      {"a / k", {"/a?", {2}}, {{0, 1.0}}},
      {"k / a", {"/?a", {2}}, {{0, 1.0}}},
      {"k1 (a + k2)", {"*?+a?", {2, 3}}, {{0, 1.0}, {1, 0.0}}},
      {"a factor of a sum's term is no scale", {"+*?a?", {2, 3}}, {{0, 0.0}}},
      {"sin(a + k): not linear", {"S+a?", {1}}, {}},
      {"a / (k exp(b))", {"/a*?Eb", {2}}, {{0, 1.0}}},
      {"a / (k / b)", {"/a/?b", {2}}, {{0, 1.0}}},
      {"a / (b + k): not linear", {"/a+b?", {2}}, {}},
      {"sin(a) cos(b) - k", {"-*?SCab", {-1143631}}, {{0, 0.0}}},
      {"a gene that does not decode", {"+a", {}}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(found(c.gene), c.folds) << c.what;
  }
}

// r + 2 sin(p) cos(q) as the search found it: -2287262 + 1 r + 2
// (sin(p) cos(q) - (-1143631)), whose intercept cancels a number of a
// gene. Saved, it keeps neither, and computes what its law prints.
TEST(ConstantFoldTest, NoNumberStaysBesideOneThatCancelsIt) {
  for (const double noise : {0.0, 0.05}) {
    SCOPED_TRACE(noise);
    const testing::table t = testing::make_table(3, 120, [&](const double* x) {
      return x[2] + 2.0 * std::sin(x[0]) * std::cos(x[1]) +
             noise * std::sin(1e3 * x[0] * x[1]);
    });
    scored_model m;
    m.model.genes = {{"c", {}}, {"-*?SCab", {-1143631.0}}};
    m.model.coefficients = {-2287262.0, 1.0, 2.0};
    m.size = model_size(m.model);
    search_options s;
    m.error = testing::error_of_model(m.model, s, t);
    m.model.rsquare = 1.0 - m.error;
    snap_constants(m, t.view(), s);
    EXPECT_EQ(m.model.genes[1].constants[0], 0.0);
    EXPECT_LT(std::fabs(m.model.coefficients[0]), 1e-6);
    const std::string law = compact_formula(
        m.model, 3, s.functions1.c_str(), s.functions2.c_str(),
        [](int k) { return std::string(1, static_cast<char>('p' + k)); });
    EXPECT_EQ(law.find("1143631"), std::string::npos) << law;
    // The model's value is its law's, a sum of two terms, to rounding.
    const auto trees = build_model_trees(
        m.model, model_classes(3, s.functions1.c_str(), s.functions2.c_str()));
    for (int i = 0; i < t.nrows(); ++i) {
      const std::vector<double> row = t.row(i);
      const double value =
          eval_linear_model(m.model, trees, t.terminals.c_str(), row.data());
      const double terms =
          m.model.coefficients[0] + row[2] * m.model.coefficients[1] +
          m.model.coefficients[2] * std::sin(row[0]) * std::cos(row[1]);
      EXPECT_NEAR(value, terms, 1e-12 * (std::fabs(terms) + 1e-3)) << i;
    }
  }
}

}  // namespace
}  // namespace gepfit
