/*
 * Checks that new_population fills each gene by drawing one symbol per position from the
 * random_stream it is given, so the stream's draw count equals genes times gene length, and that
 * every tail position holds a terminal. With these two-argument operators a head of h gives genes
 * of 2h+1 symbols: h=5 gives 11, and 100 genes take 1100 draws.
 */
#include "classic/population.h"

#include <gtest/gtest.h>

#include <string>

namespace gepfit {
namespace {

TEST(PopulationTest, DrawsOneSymbolPerPositionTerminalsFirstInTheHead) {
  const gene_alphabet spec =
      new_gene_alphabet("abc", 3, "ACDELQRS", "+*-/^", 5);
  random_stream rng;
  const population pop = new_population(spec, 100, 0.4f, 0.1f, 0.5f, rng);
  // The first eleven draws of the default stream, mapped by hand.
  EXPECT_EQ(std::string(pop.chromosome(0), 11), "aRA*Rbbccca");
  EXPECT_EQ(rng.draws(), 1100u);
  EXPECT_EQ(pop.current.size(), 1100u);
  EXPECT_EQ(pop.rsquare.size(), 100u);
}

TEST(PopulationTest, TailHoldsTerminalsOnly) {
  for (int h : {1, 2, 7}) {
    SCOPED_TRACE(h);
    const gene_alphabet spec = new_gene_alphabet("ab", 2, "QS", "+*", h);
    random_stream rng(1234);
    const population pop = new_population(spec, 50, 0.4f, 0.1f, 0.5f, rng);
    // With h=7 each gene has 15 symbols, so the 50 genes take 750 draws.
    EXPECT_EQ(rng.draws(), 50u * (2 * h + 1));
    for (int i = 0; i < 50; ++i) {
      const std::string gene(pop.chromosome(i), spec.gene_length);
      for (std::size_t j = h; j < gene.size(); ++j) {
        EXPECT_NE(std::string("ab").find(gene[j]), std::string::npos) << gene;
      }
    }
  }
}

TEST(PopulationTest, SingleTerminalStillSpendsTailDraws) {
  const gene_alphabet spec = new_gene_alphabet("a", 1, "Q", "+", 3);
  random_stream rng;
  // A single terminal leaves the tail no choice, yet 4 genes of 7 symbols still take 28 draws.
  const population pop = new_population(spec, 4, 0.0f, 0.0f, 0.0f, rng);
  EXPECT_EQ(rng.draws(), 4u * 7u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(std::string(pop.chromosome(i) + 3, 4), "aaaa");
  }
}

}  // namespace
}  // namespace gepfit
