// A model's gene columns, evaluated a slice of rows at a time, are what
// the tree walk gives on each row, on data of several slices.
#include "islands/internal/gene_columns.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "expr/eval.h"
#include "islands/search.h"
#include "model/linear_model.h"
#include "support/bits.h"
#include "support/fixtures.h"
#include "support/random_genes.h"

namespace gepfit {
namespace {

using testing::bits;

TEST(GeneColumnsTest, EverySliceOfRowsIsTheTreeWalksBitForBit) {
  const testing::test_alphabet a{
      "default functions",  "abc?", k_default_functions1,
      k_default_functions2, "",     5};
  const search_options s;
  std::mt19937_64 rng(5);
  // Two whole slices and a part of one.
  const testing::table t = testing::make_table(
      3, 10000, [](const double* r) { return r[0] * r[1] - r[2]; });
  const symbol_classes classes =
      model_classes(3, s.functions1.c_str(), s.functions2.c_str());
  for (int m = 0; m < 20; ++m) {
    const linear_model model = testing::random_model(a, rng);
    const std::vector<et_ptr> trees = build_model_trees(model, classes);
    ASSERT_EQ(trees.size(), model.genes.size());
    const gene_columns columns(model, t.view(), s.functions1.c_str(),
                               s.functions2.c_str());
    for (int i = 0; i < t.nrows(); ++i) {
      const std::vector<double> row = t.row(i);
      for (std::size_t g = 0; g < trees.size(); ++g) {
        const double walked =
            eval_etnode(trees[g].get(), t.terminals.c_str(), row.data());
        ASSERT_EQ(bits(columns.columns()[g][i]), bits(walked))
            << model.genes[g].symbols << " row " << i;
      }
    }
  }
}

}  // namespace
}  // namespace gepfit
