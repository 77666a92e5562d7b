/*
 * Checks the fast fitness_evaluator against reference::evaluate_population. For each parameter set
 * of alphabet, thread count, score reuse and leaf sharing, it scores a population both ways and
 * demands the same bits in every fit record and population R-square. It then evolves the
 * population from the reference ranking, so later generations differ and reuse comes into play.
 * The reference runs first in each generation; its pop.rsquare is saved and overwritten with -1,
 * so the fast run must write every entry itself. A second test covers genes that decode to no tree
 * and the failure lists both evaluators fill.
 */
#include "classic/fitness_evaluator.h"

#include <gsl/gsl_statistics_double.h>
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "classic/operators.h"
#include "classic/selection.h"
#include "reference/classic_walk.h"
#include "support/capture.h"
#include "support/random_genes.h"

namespace gepfit {
namespace {

using testing::bits;
using testing::table;
using testing::test_alphabet;

// Stops at the first differing individual; every record field and the population's own R-square
// slot must agree.
void expect_same_records(const std::vector<fit_record>& fast,
                         const std::vector<fit_record>& reference,
                         const population& pop,
                         const std::vector<double>& reference_rsquare) {
  for (std::size_t i = 0; i < reference.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "individual " << i);
    ASSERT_EQ(bits(fast[i].rsquare), bits(reference[i].rsquare));
    ASSERT_EQ(bits(fast[i].intercept), bits(reference[i].intercept));
    ASSERT_EQ(bits(fast[i].slope), bits(reference[i].slope));
    ASSERT_EQ(fast[i].index, reference[i].index);
    ASSERT_EQ(bits(pop.rsquare[i]), bits(reference_rsquare[i]));
  }
}

// share_leaves defaults to true, so the case list spells it out only to turn sharing off.
struct EvaluatorCase {
  test_alphabet alphabet;
  int threads;
  bool reuse_scores;
  bool share_leaves = true;
};

class FitnessEvaluatorTest : public ::testing::TestWithParam<EvaluatorCase> {};

// Generations of a pass, scored both ways: random genes with copies and
// tail changes among them, then evolved ones, on rows full of corner
// values and on ordinary rows. Nodes shared among frames are computed once
// and read by all of them; the generations share some.
TEST_P(FitnessEvaluatorTest, GivesTheReferenceFitRecordsBitForBit) {
  const EvaluatorCase& c = GetParam();
  const test_alphabet& a = c.alphabet;
  // A fixed seed makes the random genes and tables the same on every run.
  std::mt19937_64 rng(99);
  const int nvars = static_cast<int>(a.terminals.size());
  // Two data sets: one of corner values and one of ordinary rows with a smooth target.
  const table tables[] = {testing::wild_table(nvars, 300, rng),
                          testing::make_table(nvars, 300, [](const double* r) {
                            return r[0] * r[0] - std::sin(r[1]);
                          })};
  for (const table& t : tables) {
    const gepfit::gene_alphabet spec = new_gene_alphabet(
        a.terminals.c_str(), nvars, a.functions1, a.functions2, a.head_length);
    random_stream stream;
    population pop = new_population(spec, 120, 0.4f, 0.1f, 0.5f, stream);
    const int length = static_cast<int>(pop.gene_length());
    for (int i = 0; i < pop.popsize; ++i) {
      std::string gene = testing::random_gene(a, rng);
      // Every third individual (1, 4, 7, …) copies the one before, and individuals 2, 8, 14, … get
      // their last symbol replaced with the first terminal, so copies and near-copies occur.
      if (i % 3 == 1) gene = std::string(pop.chromosome(i - 1), length);
      if (i % 6 == 2) gene.back() = a.terminals[0];
      std::memcpy(pop.chromosome(i), gene.data(), gene.size());
    }
    // The target's total sum of squares, given to both evaluators alike.
    const double tss = gsl_stats_tss(t.target.data(), 1, t.target.size());
    fitness_evaluator evaluator(t.view(), a.functions1, a.functions2, tss,
                                pop.popsize, length, c.threads, c.reuse_scores,
                                true, c.share_leaves);
    int shared = 0;
    std::vector<fit_record> fast(pop.popsize), reference(pop.popsize);
    // With dynamic adjustment off, OpenMP uses exactly the requested thread count.
    omp_set_dynamic(0);
    omp_set_num_threads(c.threads);
    for (int generation = 0; generation < 8; ++generation) {
      SCOPED_TRACE(::testing::Message() << "generation " << generation);
      reference::evaluate_population(tss, pop, reference.data(), a.functions1,
                                     a.functions2, t.view());
      const std::vector<double> reference_rsquare = pop.rsquare;
      std::fill(pop.rsquare.begin(), pop.rsquare.end(), -1.0);
      evaluator.evaluate(pop, fast.data());
      // Summed over all generations; the end only asks whether any sharing happened at all.
      shared += evaluator.shared_nodes();
      expect_same_records(fast, reference, pop, reference_rsquare);
      // Ranked by compare_fit, best R-square first, as select_next_generation expects.
      std::qsort(reference.data(), reference.size(), sizeof(fit_record),
                 compare_fit);
      // 12 is selection_pool_size(120, 0.1). Selection is driven by the reference ranking, so the
      // sequence of populations does not depend on the evaluator under test.
      select_next_generation(pop, reference, 12, stream);
      vary_population(pop, stream);
    }
    // Sharing must occur when enabled and never when disabled.
    EXPECT_EQ(shared > 0, c.share_leaves);
  }
}

const test_alphabet k_default = {"default", "abc", "ACDELQRS", "+*-/^", "", 6};
const test_alphabet k_odd = {"odd", "abcd", "Q+B", "+-Z", "?", 5};
const test_alphabet k_custom = {"custom", "ab", "Q", "+-", "", 3};

INSTANTIATE_TEST_SUITE_P(SetsThreadsAndReuse,
                         FitnessEvaluatorTest,
                         ::testing::Values(EvaluatorCase{k_default, 1, true},
                                           EvaluatorCase{k_default, 2, true},
                                           EvaluatorCase{k_default, 4, true},
                                           EvaluatorCase{k_default, 2, false},
                                           EvaluatorCase{k_default, 2, true,
                                                         false},
                                           EvaluatorCase{k_odd, 1, true},
                                           EvaluatorCase{k_odd, 4, false},
                                           EvaluatorCase{k_custom, 2, true}),
                         [](const auto& info) {
                           const EvaluatorCase& c = info.param;
                           // Builds names such as default_2threads_reuse or
                           // default_2threads_reuse_unshared.
                           return std::string(c.alphabet.name) + "_" +
                                  std::to_string(c.threads) + "threads_" +
                                  (c.reuse_scores ? "reuse" : "noreuse") +
                                  (c.share_leaves ? "" : "_unshared");
                         });

// The failures an evaluation lists, as the pass prints them.
std::string printed(const std::vector<decode_failure>& failures) {
  // Each entry is the individual's index, then shortfall_text, which already ends in its own
  // newline.
  std::string text;
  for (const decode_failure& f : failures) {
    text += std::to_string(f.individual) + ": ";
    text += shortfall_text(f.shortfall);
  }
  return text;
}

// A gene without a reading (a first symbol in no set, or symbols that run
// out) gets the reference's record, and each one whose symbols ran out is
// listed, every time it occurs, in individual order for any thread count.
TEST(FitnessEvaluatorTest, GeneWithoutTreeScoresAsTheReference) {
  const table t =
      testing::make_table(2, 20, [](const double* r) { return r[1]; });
  // Head length 1 with a two-operand function gives genes of three symbols.
  const gepfit::gene_alphabet spec = new_gene_alphabet("ab", 2, "Q", "+", 1);
  random_stream stream;
  population pop = new_population(spec, 6, 0.0f, 0.0f, 0.0f, stream);
  // ++a and Q+a run out of symbols, owing two and one operand (the count in the expected text),
  // and ?ab starts with a symbol in no set, so it is scored but not listed. The duplicates at 4
  // and 5 show each occurrence is handled on its own.
  const char* genes[] = {"++a", "?ab", "+ab", "Q+a", "++a", "?ab"};
  for (int i = 0; i < 6; ++i) std::memcpy(pop.chromosome(i), genes[i], 3);
  const std::string expected =
      "0: pos=3, len=3, count=2\nERROR!\n"
      "3: pos=3, len=3, count=1\nERROR!\n"
      "4: pos=3, len=3, count=2\nERROR!\n";
  omp_set_dynamic(0);
  for (const int threads : {1, 2}) {
    for (const bool reuse : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << threads << " threads, reuse " << reuse);
      omp_set_num_threads(threads);
      std::vector<fit_record> fast(6), reference(6);
      // Both lists start with a stale entry for individual 9, which must not survive into the
      // printed output.
      std::vector<decode_failure> fast_failures{{9, {1, 1, 1}}};
      std::vector<decode_failure> reference_failures{{9, {1, 1, 1}}};
      // Any total sum of squares will do here, as both evaluators get the same 5.0.
      fitness_evaluator evaluator(t.view(), "Q", "+", 5.0, 6, 3, threads,
                                  reuse);
      reference::evaluate_population(5.0, pop, reference.data(), "Q", "+",
                                     t.view(), &reference_failures);
      const std::vector<double> reference_rsquare = pop.rsquare;
      evaluator.evaluate(pop, fast.data(), &fast_failures);
      expect_same_records(fast, reference, pop, reference_rsquare);
      EXPECT_EQ(printed(reference_failures), expected);
      EXPECT_EQ(printed(fast_failures), expected);
    }
  }
}

}  // namespace
}  // namespace gepfit
