#include "islands/internal/target_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "expr/eval.h"
#include "expr/limits.h"
#include "islands/internal/gene_columns.h"
#include "islands/internal/stage_parts.h"
#include "islands/search.h"
#include "islands/search_checks.h"
#include "model/linear_model.h"
#include "support/bits.h"
#include "support/fixtures.h"
#include "support/random_genes.h"

namespace gepfit {
namespace {

using testing::bits;
using testing::table;

// F, the inverse of the transform, as the model is meant to compute it
// (m(x) = a b / c² for the product of powers).
double outer_value(target_transform t, double z, const double* row) {
  switch (t) {
    case target_transform::per_power:
      return (row[0] * row[1]) / (row[2] * row[2]) * z;
    case target_transform::inverse:
      return 1.0 / z;
    case target_transform::square:
      return std::sqrt(std::fabs(z));
    case target_transform::inverse_square:
      return 1.0 / std::sqrt(std::fabs(z));
    case target_transform::logarithm:
      return std::exp(z);
  }
  return 0.0;
}

// Every transform, the product of powers a b / c².
std::vector<target_function> all_functions() {
  std::vector<target_function> all;
  target_function per_power(target_transform::per_power);
  per_power.powers = {1, 1, -2};
  all.push_back(per_power);
  for (const target_transform t : k_sign_transforms) all.emplace_back(t);
  return all;
}

// On random models and rows, the model of y computes F of the inner model
// bit for bit, as the tree walk (gepkey predict, the exports) and the flat
// evaluator (the search's scores) both read it.
TEST(TargetTransformTest, OuterModelIsTheInverseOfTheInnerModel) {
  const testing::test_alphabet a{
      "default functions",  "abc?", k_default_functions1,
      k_default_functions2, "",     5};
  search_options s;
  std::mt19937_64 rng(77);
  const table t = testing::make_table(
      3, 40, [](const double* r) { return r[0] + 2.0 * r[1]; });
  const symbol_classes classes =
      model_classes(3, s.functions1.c_str(), s.functions2.c_str());
  long compared = 0;
  for (int m = 0; m < 200; ++m) {
    const linear_model inner = testing::random_model(a, rng);
    const std::vector<et_ptr> inner_trees = build_model_trees(inner, classes);
    ASSERT_EQ(inner_trees.size(), inner.genes.size());
    for (const target_function& tr : all_functions()) {
      linear_model outer;
      ASSERT_TRUE(outer_model(tr, inner, s, 3, outer));
      ASSERT_EQ(outer.genes.size(), 1u);
      const std::vector<et_ptr> trees = build_model_trees(outer, classes);
      ASSERT_EQ(trees.size(), 1u) << outer.genes[0].symbols;
      const data_columns view = t.view();
      const gene_columns flat(outer, view, s.functions1.c_str(),
                              s.functions2.c_str());
      for (int i = 0; i < t.nrows(); ++i) {
        const std::vector<double> row = t.row(i);
        const double z = eval_linear_model(inner, inner_trees,
                                           t.terminals.c_str(), row.data());
        if (std::isnan(z) || z == 0.0) continue;
        const double y =
            eval_etnode(trees[0].get(), t.terminals.c_str(), row.data());
        const double expected = outer_value(tr.kind, z, row.data());
        if (std::isnan(expected)) continue;
        ++compared;
        ASSERT_EQ(bits(y), bits(expected)) << outer.genes[0].symbols;
        ASSERT_EQ(bits(flat.columns()[0][i]), bits(y))
            << outer.genes[0].symbols;
      }
    }
  }
  EXPECT_GT(compared, 10000);
}

// A model lifted from many long genes can be longer than a key file
// holds: it is not offered, where a model of the same genes' half is.
TEST(TargetTransformTest, AModelTooLongForAKeyFileIsNotLifted) {
  search_options s;
  const auto long_gene = [](int head) {
    constant_gene gene;
    gene.symbols = std::string(head, '+') + std::string(head + 1, 'a');
    return gene;
  };
  const auto inner_of = [&](int genes, int head) {
    linear_model inner;
    inner.genes.assign(genes, long_gene(head));
    inner.coefficients.assign(genes + 1, 1.0);
    return inner;
  };
  linear_model outer;
  EXPECT_TRUE(outer_model(target_transform::inverse,
                          inner_of(2, k_max_head / 4), s, 1, outer));
  EXPECT_LE(outer.genes[0].symbols.size(),
            static_cast<std::size_t>(k_max_gene_length));
  EXPECT_FALSE(outer_model(target_transform::inverse, inner_of(6, k_max_head),
                           s, 1, outer));
}

// The functions of the target's sign among `f`.
std::vector<target_transform> kinds(const std::vector<target_function>& f) {
  std::vector<target_transform> k;
  for (const target_function& t : f) {
    if (t.kind != target_transform::per_power) k.push_back(t.kind);
  }
  return k;
}

TEST(TargetTransformTest, TransformsNeedTheirDataAndSymbols) {
  using tt = target_transform;
  const table positive = testing::make_table(
      2, 30, [](const double* r) { return 1.0 + r[0] * r[0]; });
  const table negative = testing::make_table(
      2, 30, [](const double* r) { return -1.0 - r[0] * r[0]; });
  const table both =
      testing::make_table(2, 30, [](const double* r) { return r[0]; });
  search_options s;
  const std::vector<tt> signs{tt::inverse, tt::square, tt::inverse_square,
                              tt::logarithm};
  EXPECT_EQ(kinds(usable_transforms(positive.view(), s, 5)), signs);
  EXPECT_EQ(kinds(usable_transforms(negative.view(), s, 5)), signs);
  EXPECT_TRUE(kinds(usable_transforms(both.view(), s, 5)).empty());
  EXPECT_EQ(usable_transforms(positive.view(), s, 2).size(), 2u);
  s.functions1 = "SE";  // no square root
  EXPECT_EQ(kinds(usable_transforms(positive.view(), s, 5)),
            (std::vector<tt>{tt::inverse, tt::logarithm}));
  s.functions2 = "+*-";  // nor division
  EXPECT_EQ(kinds(usable_transforms(positive.view(), s, 5)),
            std::vector<tt>{tt::logarithm});
  s.functions2 = "-*/";  // the sum cannot be written
  EXPECT_TRUE(usable_transforms(positive.view(), s, 5).empty());
  EXPECT_TRUE(usable_transforms(positive.view(), search_options{}, 0).empty());

  // y = a b² / c (1 + a/10c), of either sign: divided by a b² / c, it is
  // a sum. Not with an input that is 0 on a row.
  table product = testing::make_table(3, 60, [](const double*) { return 0.0; });
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> draw(0.5, 3.0);
  for (int i = 0; i < product.nrows(); ++i) {
    const double a = draw(rng), b = draw(rng) * (i % 2 ? 1 : -1), c = draw(rng);
    product.columns[0][i] = a;
    product.columns[1][i] = b;
    product.columns[2][i] = c;
    product.target[i] = a * b * b / c * (1.0 + 0.1 * a / c);
  }
  s = search_options{};
  std::vector<target_function> found = usable_transforms(product.view(), s, 5);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].kind, tt::per_power);
  EXPECT_EQ(found[0].powers, (std::vector<int>{1, 2, -1}));
  const std::vector<double> z = transformed_target(found[0], product.view());
  for (int i = 0; i < product.nrows(); ++i) {
    const double a = product.columns[0][i], c = product.columns[2][i];
    EXPECT_NEAR(z[i], 1.0 + 0.1 * a / c, 1e-12);
  }
  for (double& b : product.columns[1]) b = b == product.columns[1][0] ? 0 : b;
  found = usable_transforms(product.view(), s, 5);
  EXPECT_TRUE(found.empty() || found[0].kind != tt::per_power);

  // F undoes T.
  for (const target_transform tr : k_sign_transforms) {
    for (const table* t : {&positive, &negative}) {
      const std::vector<double> z =
          transformed_target(target_function(tr), t->view());
      for (int i = 0; i < t->nrows(); ++i) {
        EXPECT_NEAR(std::fabs(outer_value(tr, z[i], nullptr)),
                    std::fabs(t->target[i]), 1e-14 * std::fabs(t->target[i]));
      }
    }
  }
}

// y = 0.5 sqrt(a² + b²), from the model a² + b² of y²: the lifted model
// carries the 0.5 in its inner numbers (0.25 a² + 0.25 b²), as the law's
// own, and F's coefficient is 1.
TEST(TargetTransformTest, LiftFoldsTheScaleIntoTheInnerNumbers) {
  table t = testing::make_table(2, 50, [](const double* r) {
    return 0.5 * std::sqrt(r[0] * r[0] + r[1] * r[1] + 1.0);
  });
  scored_model inner;
  inner.model.genes = {{"*aa", {}}, {"*bb", {}}};
  inner.model.coefficients = {1.0, 1.0, 1.0};
  inner.generation = 7;
  search_options s;
  scored_model lifted;
  ASSERT_TRUE(lift_to_y(target_transform::square, inner, s, t.view(), lifted));
  EXPECT_LT(lifted.error, 1e-28);
  EXPECT_EQ(lifted.generation, 7);
  EXPECT_EQ(lifted.size, model_size(lifted.model));
  EXPECT_NEAR(lifted.model.coefficients[0], 0.0, 1e-12);
  EXPECT_NEAR(lifted.model.coefficients[1], 1.0, 1e-12);
  for (const double c : lifted.model.genes[0].constants) {
    EXPECT_NEAR(c, 0.25, 1e-12) << lifted.model.genes[0].symbols;
  }
  // A model of the wrong function lifts, and scores what it is worth.
  ASSERT_TRUE(
      lift_to_y(target_transform::logarithm, inner, s, t.view(), lifted));
  EXPECT_GT(lifted.error, 1e-6);
}

TEST(TargetTransformTest, SearchFindsALawOfAnInverseSquareRoot) {
  const table t = testing::relativistic_mass(200);
  search_options s;
  s.max_iter = 1200;
  s.popsize = 100;
  std::string first;
  for (const int threads : {1, 2}) {
    s.threads = threads;
    testing::recorder r;
    const search_result result = run_search(s, t.view(), r);
    testing::check_run(result, r, s, t);
    EXPECT_LE(result.best.error, 1e-20) << testing::describe(result.best);
    // A law of a function of the target, which says which.
    EXPECT_TRUE(result.best.found_as.has_value());
    EXPECT_LE(result.generations, s.max_iter);
    const std::string text = testing::describe(result, r);
    if (first.empty()) first = text;
    EXPECT_EQ(text, first);
  }
  // The target's own search alone gives an approximation.
  s.transforms = 0;
  testing::recorder r;
  const search_result alone = run_search(s, t.view(), r);
  EXPECT_GT(alone.best.error, 1e-20) << testing::describe(alone.best);
  EXPECT_FALSE(alone.best.found_as.has_value());
}

// A law that only a function of the target makes a sum is found in the
// run's first round of short searches, not after the target's long one.
TEST(TargetTransformTest, AFunctionsLawComesInTheFirstRound) {
  const table t = testing::make_table(2, 60, [](const double* r) {
    return 1.0 / (3.0 + r[0] * r[0] + r[1]);
  });
  search_options s;
  s.max_iter = 400;
  s.popsize = 60;
  testing::recorder r;
  const search_result result = run_search(s, t.view(), r);
  EXPECT_LE(result.best.error, 1e-20) << testing::describe(result.best);
  EXPECT_LE(result.generations, s.max_iter / 4);
}

}  // namespace
}  // namespace gepfit
