#include "islands/internal/power_law.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "expr/limits.h"
#include "islands/internal/multigene.h"
#include "islands/internal/multigene_eval.h"
#include "islands/internal/power_gene.h"
#include "islands/internal/power_seed.h"
#include "kernels/linear_combination.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

using testing::table;

// The exponents a law of physics has: -3 to 3, halves and thirds.
const std::vector<simple_exponent> k_exponents = {
    {-3, 1}, {-2, 1}, {-1, 1}, {0, 1},  {1, 1}, {2, 1}, {3, 1},
    {1, 2},  {-1, 2}, {1, 3},  {-1, 3}, {3, 2}, {-2, 3}};

// Rows of positive inputs and y = k * prod x_i^e_i.
table monomial_table(const std::vector<simple_exponent>& e,
                     double k,
                     int nrows,
                     std::mt19937& rng,
                     double low = 0.5,
                     double high = 4.0) {
  std::uniform_real_distribution<double> draw(low, high);
  table t;
  t.columns.resize(e.size());
  for (std::size_t j = 0; j < e.size(); ++j) t.terminals.push_back('a' + j);
  for (int i = 0; i < nrows; ++i) {
    double y = k;
    for (std::size_t j = 0; j < e.size(); ++j) {
      const double x = draw(rng);
      t.columns[j].push_back(x);
      y *= std::pow(x, e[j].value());
    }
    t.target.push_back(y);
  }
  return t;
}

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

TEST(PowerLawTest, NearestSimpleExponents) {
  const struct {
    double e;
    simple_exponent want;
  } cases[] = {{0.49, {1, 2}},    {0.34, {1, 3}},   {-0.66, {-2, 3}},
               {1.02, {1, 1}},    {2.0, {2, 1}},    {0.04, {0, 1}},
               {1.5, {3, 2}},     {-4.98, {-5, 1}}, {0.5 + 1e-9, {1, 2}},
               {-0.3334, {-1, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.e);
    EXPECT_EQ(nearest_simple_exponent(c.e), c.want);
  }
}

// Random monomials over random positive data: the fit finds every
// exponent, and the gene written from them (in a head that holds it) is
// the monomial up to the scale the linear fit takes.
TEST(PowerLawTest, RecoversRandomMonomialsAndWritesThem) {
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

TEST(PowerLawTest, FindsNothingWhereTheTargetChangesSign) {
  const table t = testing::make_table(
      2, 60, [](const double* r) { return r[0] * r[1] * r[1]; });
  EXPECT_FALSE(fit_power_law(t.view()).found);
}

TEST(PowerLawTest, SkipsRowsWithZerosAndTooFewRows) {
  std::mt19937 rng(7);
  table t = monomial_table({{2, 1}, {-1, 1}}, 3.0, 40, rng);
  t.columns[0][3] = 0.0;  // a row no logarithm reads
  t.target[5] = 0.0;
  t.target[6] = std::nan("");
  const power_law law = fit_power_law(t.view());
  ASSERT_TRUE(law.found);
  EXPECT_EQ(law.snapped[0], (simple_exponent{2, 1}));
  EXPECT_EQ(law.snapped[1], (simple_exponent{-1, 1}));
  const table few = monomial_table({{1, 1}, {1, 1}}, 1.0, 4, rng);
  EXPECT_FALSE(fit_power_law(few.view()).found);
}

// Additive noise of 1 % of the target's spread on a law with a wide range
// of values: small targets turn negative, yet the exponents come out.
// An input that never varies gets exponent 0.
TEST(PowerLawTest, RecoversExponentsUnderNoiseThatFlipsSmallTargets) {
  std::mt19937 rng(5);
  const std::vector<simple_exponent> e = {{2, 1}, {2, 1}, {-1, 1}, {-3, 1}};
  table t = monomial_table(e, 1.0 / 19, 300, rng, 1.0, 5.0);
  double mean = 0.0, sq = 0.0;
  for (const double y : t.target) mean += y / t.nrows();
  for (const double y : t.target) sq += (y - mean) * (y - mean) / t.nrows();
  std::normal_distribution<double> noise(0.0, 0.01 * std::sqrt(sq));
  int negative = 0;
  for (double& y : t.target) negative += (y += noise(rng)) < 0.0;
  EXPECT_GT(negative, 0);  // the case this test is about
  EXPECT_LT(negative * 10, t.nrows());
  t.terminals.push_back('e');
  t.columns.emplace_back(static_cast<std::size_t>(t.nrows()), 2.5);
  const power_law law = fit_power_law(t.view());
  ASSERT_TRUE(law.found);
  for (std::size_t j = 0; j < e.size(); ++j) {
    EXPECT_EQ(law.snapped[j], e[j]) << "input " << j;
    // Weighted as a fit of y is, the noise of small targets moves no
    // exponent far.
    EXPECT_NEAR(law.exponents[j], e[j].value(), 0.02) << "input " << j;
  }
  EXPECT_EQ(law.exponents[4], 0.0);
}

// Gene writings that cannot be: symbols the layout lacks, a head too
// short, too few numbers for the exponents.
TEST(PowerLawTest, SkipsWhatItCannotWrite) {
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

TEST(PowerLawTest, SeedIsReadyOnlyForALaw) {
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
