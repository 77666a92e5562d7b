#include "islands/internal/power_gene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "expr/limits.h"
#include "islands/internal/multigene.h"
#include "islands/internal/multigene_eval.h"
#include "islands/internal/power_seed.h"
#include "kernels/least_squares.h"
#include "kernels/monomials.h"
#include "kernels/power_law.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

using testing::k_exponents;
using testing::monomial_table;
using testing::table;

multigene_layout layout_of(int nvars,
                           int head,
                           int constants = 10,
                           const char* f1 = k_default_functions1,
                           const char* f2 = k_default_functions2) {
  multigene_layout l;
  l.genes = 2;
  l.head = head;
  l.constants = constants;
  l.nvars = nvars;
  l.functions1 = f1;
  l.functions2 = f2;
  return l;
}

// Random monomials over random positive data: the fit finds every
// exponent, and the gene written from them (in a head that holds it) is
// the monomial up to the scale the linear fit takes.
TEST(PowerGeneTest, RecoversRandomMonomialsAndWritesThem) {
  std::mt19937 rng(20261213);
  std::uniform_int_distribution<int> nvars_draw(1, 5);
  std::uniform_int_distribution<std::size_t> pick(0, k_exponents.size() - 1);
  int written = 0;
  for (int trial = 0; trial < 60; ++trial) {
    const int nvars = nvars_draw(rng);
    std::vector<simple_exponent> e;
    for (int j = 0; j < nvars; ++j) e.push_back(k_exponents[pick(rng)]);
    std::string name;
    for (const simple_exponent& x : e) {
      name += std::to_string(x.num) + "/" + std::to_string(x.den) + " ";
    }
    SCOPED_TRACE(name);
    const table t = monomial_table(e, 0.1 + trial * 0.37, 80, rng);
    const data_columns data = t.view();
    const power_law law = fit_power_law(data);
    ASSERT_TRUE(law.found);
    for (int j = 0; j < nvars; ++j) {
      EXPECT_NEAR(law.exponents[j], e[j].value(), 1e-9) << "input " << j;
      EXPECT_EQ(law.snapped[j], e[j]) << "input " << j;
    }
    const multigene_layout layout = layout_of(nvars, 16);
    genome_pool pool(layout, 1);
    // The other gene reads the first input, so that every gene decodes.
    std::fill_n(pool.gene(0, 1), layout.gene_symbols(), terminal_letter(0));
    const bool all_zero =
        std::all_of(e.begin(), e.end(), [](auto x) { return x.num == 0; });
    const bool ok = write_power_gene(law.snapped, pool, 0, 0);
    EXPECT_EQ(ok, !all_zero);
    if (!ok) continue;
    ++written;
    const combination_target target =
        make_combination_target(t.target.data(), t.nrows());
    multigene_evaluator evaluator(layout, data, target);
    const double* gene = evaluator.evaluate_genes(pool, 0)[0];
    // gene * k = y on every row.
    const double scale = t.target[0] / gene[0];
    for (int i = 0; i < t.nrows(); ++i) {
      EXPECT_NEAR(gene[i] * scale, t.target[i], 1e-10 * std::fabs(t.target[i]))
          << "row " << i;
    }
  }
  EXPECT_GT(written, 50);
}

// Gene writings that cannot be: symbols the layout lacks, a head too
// short, too few numbers for the exponents.
TEST(PowerGeneTest, SkipsWhatItCannotWrite) {
  const struct {
    const char* name;
    std::vector<simple_exponent> e;
    multigene_layout layout;
  } cases[] = {
      {"a square without ^", {{2, 1}, {1, 1}}, layout_of(2, 6, 10, "Q", "*/")},
      {"Q as a two-operand symbol", {{1, 2}}, layout_of(1, 6, 0, "A", "*Q")},
      {"a product without *", {{1, 1}, {1, 1}}, layout_of(2, 6, 10, "Q", "/^")},
      {"a ratio without / or ^",
       {{1, 1}, {-1, 1}},
       layout_of(2, 6, 10, "Q", "*")},
      {"six inputs in a head of 3",
       {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}},
       layout_of(6, 3)},
      // m q^4 / (epsilon h n)^2: six functions, but the last of them
      // comes past the head in Karva order however they are arranged.
      {"a function past the head",
       {{1, 1}, {4, 1}, {-2, 1}, {-2, 1}, {-2, 1}},
       layout_of(5, 6)},
      {"two exponents, one number", {{2, 1}, {-3, 1}}, layout_of(2, 6, 1)},
      {"no constants at all", {{2, 1}}, layout_of(1, 6, 0)},
      {"every exponent 0", {{0, 1}, {0, 1}}, layout_of(2, 6)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    genome_pool pool(c.layout, 1);
    const std::vector<char> before = pool.bytes;
    EXPECT_FALSE(write_power_gene(c.e, pool, 0, 0));
    EXPECT_EQ(pool.bytes, before);
  }
  // q^2 a^2 / (epsilon c^3) within a head of 6: (a*b)^2 / (d^3 * c), the
  // two exponents as the gene's numbers.
  const multigene_layout l = layout_of(4, 6);
  genome_pool pool(l, 1);
  ASSERT_TRUE(write_power_gene({{2, 1}, {2, 1}, {-1, 1}, {-3, 1}}, pool, 0, 0));
  EXPECT_EQ(std::string(pool.gene(0, 0), 11), "/^**?^cabd?");
  EXPECT_EQ(pool.constant_value(0, 0, 0), 2.0);
  EXPECT_EQ(pool.constant_value(0, 0, 1), 3.0);
}

TEST(PowerGeneTest, SeedIsReadyOnlyForALaw) {
  std::mt19937 rng(11);
  table law = monomial_table({{2, 1}, {1, 2}, {-1, 1}}, 0.25, 100, rng);
  table other = law;
  for (int i = 0; i < other.nrows(); ++i) {
    other.target[i] = std::sin(other.columns[0][i]) + 2.0;
  }
  const multigene_layout l = layout_of(3, 6);
  for (const table* t : {&law, &other}) {
    const data_columns data = t->view();
    const combination_target target =
        make_combination_target(t->target.data(), t->nrows());
    multigene_evaluator evaluator(l, data, target);
    const power_seed seed = make_power_seed(l, data, evaluator, 0.03);
    EXPECT_EQ(seed.ready, t == &law);
    if (t == &law) {
      EXPECT_LT(seed.score.error, 1e-20);
    }
  }
}

}  // namespace
}  // namespace gepfit
