// A model's bounds over a box of inputs hold its value on every row in the
// box, for random models of every function.
#include "model/model_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "expr/limits.h"
#include "support/random_genes.h"

namespace gepfit::testing {
namespace {

TEST(ModelRangeTest, HoldsTheModelsValueOnEveryRowOfTheBox) {
  const test_alphabet a{"default functions", "abc?", k_default_functions1,
                        k_default_functions2, "", 5};
  const symbol_classes classes =
      model_classes(3, a.functions1, a.functions2);
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> bound(-6, 6);
  long finite = 0;
  for (int m = 0; m < 2000; ++m) {
    const linear_model model = random_model(a, rng);
    const std::vector<et_ptr> trees = build_model_trees(model, classes);
    ASSERT_EQ(trees.size(), model.genes.size());
    std::vector<value_range> box;
    for (int k = 0; k < 3; ++k) {
      const double x = bound(rng), y = rng() % 2 ? bound(rng) : x + 0.5;
      box.push_back({std::min(x, y), std::max(x, y), false});
    }
    const value_range r = model_range(model, trees, box);
    finite += r.finite();
    for (int i = 0; i < 20; ++i) {
      std::vector<double> row;
      for (const value_range& b : box) {
        row.push_back(std::uniform_real_distribution<double>(b.lo, b.hi)(rng));
      }
      const double v = eval_linear_model(model, trees, a.terminals.c_str(),
                                         row.data());
      ASSERT_TRUE(std::isnan(v) ? r.nan : r.lo <= v && v <= r.hi)
          << model_formula(model, 3, a.functions1, a.functions2,
                           [](int k) { return std::string(1, "abc"[k]); })
          << " = " << v << " outside [" << r.lo << ", " << r.hi << "]";
    }
  }
  // The bounds are of use: most random models are bounded over a box.
  EXPECT_GT(finite, 2000 / 3);
}

}  // namespace
}  // namespace gepfit::testing
