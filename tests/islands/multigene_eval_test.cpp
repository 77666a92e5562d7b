#include "islands/internal/multigene_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "expr/reading_frame.h"
#include "islands/internal/island_random.h"
#include "islands/internal/multigene.h"
#include "islands/multigene_layouts.h"
#include "kernels/least_squares.h"
#include "model/linear_model.h"
#include "reference/multigene_walk.h"
#include "support/random_genes.h"

namespace gepfit {
namespace {

using testing::bits;
using testing::k_layouts;
using testing::table;

constexpr int k_rows = 300;  // a full block of the flat evaluator and part
constexpr int k_chromosomes = 200;

// n random chromosomes drawn by the search's own stream. With `wild`, a
// quarter of their numbers are corner values, so that the constants too
// bring zeros, huge values, infinities and NaNs.
genome_pool random_pool(const multigene_layout& l,
                        int n,
                        bool wild,
                        std::mt19937_64& rng) {
  genome_pool pool(l, n);
  island_random stream = island_random::seeded(rng());
  for (int i = 0; i < n; ++i) randomize_chromosome(pool, i, stream);
  if (wild) {
    for (double& x : pool.numbers) {
      if (rng() % 4 == 0) x = testing::wild_value(rng);
    }
  }
  return pool;
}

// Ordinary rows: inputs in [-2, 3) and a smooth target.
table ordinary_table(int nvars) {
  return testing::make_table(nvars, k_rows, [](const double* r) {
    return std::sin(r[0]) + 0.5 * r[0] * r[0];
  });
}

std::string gene_text(const genome_pool& pool, int i, int g) {
  return std::string(pool.gene(i, g), pool.layout->gene_symbols());
}

// Random chromosomes of every layout on rows full of corner values and on
// ordinary rows, with corner values among the constants: each gene's
// values are the tree walk's bits, NaN payloads included.
TEST(MultigeneEvaluatorTest, GivesTheTreeWalksValuesBitForBit) {
  std::mt19937_64 rng(20250301);
  long nans = 0;
  long infinities = 0;
  for (const auto& c : k_layouts) {
    SCOPED_TRACE(c.name);
    const multigene_layout l = c.layout();
    const symbol_classes classes = layout_classes(l);
    const table tables[] = {testing::wild_table(c.nvars, k_rows, rng),
                            ordinary_table(c.nvars)};
    for (const table& t : tables) {
      const data_columns data = t.view();
      const combination_target target =
          make_combination_target(data.target, data.nrows);
      multigene_evaluator evaluator(l, data, target);
      const genome_pool pool = random_pool(l, k_chromosomes, true, rng);
      std::vector<double> coefficients(l.genes + 1);
      std::vector<std::vector<double>> walked;
      for (int i = 0; i < pool.size; ++i) {
        evaluator.score(pool, i, 0.01, coefficients.data());
        reference::walk_genes(pool, i, data, walked);
        for (int g = 0; g < l.genes; ++g) {
          SCOPED_TRACE(gene_text(pool, i, g));
          ASSERT_EQ(
              evaluator.frame(g),
              open_reading_frame(pool.gene(i, g), l.gene_symbols(), classes));
          const double* flat = evaluator.output(g);
          for (int r = 0; r < data.nrows; ++r) {
            ASSERT_EQ(bits(flat[r]), bits(walked[g][r])) << "row " << r;
            nans += std::isnan(flat[r]);
            infinities += std::isinf(flat[r]);
          }
        }
      }
    }
  }
  // The corners were reached.
  EXPECT_GT(nans, 10000);
  EXPECT_GT(infinities, 1000);
}

// The model of a scored chromosome holds the genes with a nonzero
// coefficient, in order; evaluated as the expression level evaluates a
// model, it gives c0 + c1 * g1 + ... of the genes' values bit for bit, and
// its residuals give the R-square the score reported, to the last bit.
TEST(MultigeneEvaluatorTest, ModelReproducesTheFittedCombination) {
  std::mt19937_64 rng(77);
  int checked = 0;
  for (const auto& c : k_layouts) {
    SCOPED_TRACE(c.name);
    const multigene_layout l = c.layout();
    const std::string terminals = l.terminals();
    const table t = ordinary_table(c.nvars);
    const data_columns data = t.view();
    const combination_target target =
        make_combination_target(data.target, data.nrows);
    multigene_evaluator evaluator(l, data, target);
    const genome_pool pool = random_pool(l, k_chromosomes, false, rng);
    std::vector<double> coefficients(l.genes + 1);
    for (int i = 0; i < pool.size; ++i) {
      const multigene_score s =
          evaluator.score(pool, i, 0.01, coefficients.data());
      if (std::isnan(s.error)) continue;
      const linear_model model =
          make_model(pool, i, coefficients.data(), s.error);
      std::vector<int> kept;
      for (int g = 0; g < l.genes; ++g) {
        if (coefficients[g + 1] != 0.0) kept.push_back(g);
      }
      ASSERT_EQ(model.genes.size(), kept.size());
      for (std::size_t k = 0; k < kept.size(); ++k) {
        EXPECT_EQ(
            model.genes[k].symbols,
            gene_text(pool, i, kept[k]).substr(0, evaluator.frame(kept[k])));
      }
      EXPECT_EQ(model_size(model), s.size);
      const auto trees = build_model_trees(model, layout_classes(l));
      ASSERT_EQ(trees.size(), model.genes.size());
      double rss = 0.0;
      for (int r = 0; r < data.nrows; ++r) {
        double expected = coefficients[0];
        for (int g : kept) {
          expected = expected + coefficients[g + 1] * evaluator.output(g)[r];
        }
        const double value =
            eval_linear_model(model, trees, terminals.c_str(), t.row(r).data());
        ASSERT_EQ(bits(value), bits(expected))
            << "chromosome " << i << ", row " << r;
        const double e = t.target[r] - value;
        rss += e * e;
      }
      // The fit sums in its own order; the same residuals give the same
      // error to rounding.
      EXPECT_NEAR(rss / target.tss, s.error, 1e-12 * s.error + 1e-300);
      EXPECT_EQ(bits(s.rsquare), bits(1.0 - s.error));
      checked += !kept.empty();
    }
  }
  EXPECT_GT(checked, 500);
}

// A score is a function of the chromosome and the data alone: neither the
// chromosomes scored before nor what the coefficient array held changes
// it, NaN fits included.
TEST(MultigeneEvaluatorTest, ScoreDependsOnTheChromosomeAlone) {
  std::mt19937_64 rng(4711);
  for (const auto& c : k_layouts) {
    SCOPED_TRACE(c.name);
    const multigene_layout l = c.layout();
    const table t = testing::wild_table(c.nvars, 40, rng);
    const data_columns data = t.view();
    const combination_target target =
        make_combination_target(data.target, data.nrows);
    multigene_evaluator forward(l, data, target);
    multigene_evaluator backward(l, data, target);
    const genome_pool pool = random_pool(l, k_chromosomes, true, rng);
    const std::size_t width = l.genes + 1;
    std::vector<double> ones(pool.size * width, 1.0);
    std::vector<double> zeros(pool.size * width, 0.0);
    std::vector<multigene_score> scores(pool.size);
    for (int i = 0; i < pool.size; ++i) {
      scores[i] = forward.score(pool, i, 0.01, ones.data() + i * width);
    }
    for (int i = pool.size - 1; i >= 0; --i) {
      SCOPED_TRACE(i);
      const multigene_score s =
          backward.score(pool, i, 0.01, zeros.data() + i * width);
      EXPECT_EQ(bits(s.rsquare), bits(scores[i].rsquare));
      EXPECT_EQ(bits(s.key), bits(scores[i].key));
      EXPECT_EQ(s.size, scores[i].size);
      for (std::size_t k = 0; k < width; ++k) {
        EXPECT_EQ(bits(zeros[i * width + k]), bits(ones[i * width + k]));
      }
    }
  }
}

}  // namespace
}  // namespace gepfit
