/*
 * Checks that a flat program gives the tree walk's values bit for bit, and that open_reading_frame
 * finds a frame exactly when build_et builds a tree. Each gene goes through build_et for its
 * symbol count, then open_reading_frame for the frame length, then decode_flat into a reused
 * flat_program, and evaluate_flat runs that over a data_columns view with a flat_scratch. The
 * scratch is sized per table because its row count differs between tables.
 */
#include "kernels/flat_eval.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "expr/eval.h"
#include "expr/karva.h"
#include "kernels/flat_program.h"
#include "support/random_genes.h"

namespace gepfit {
namespace {

using testing::bits;
using testing::table;
using testing::test_alphabet;

// The first alphabets use the usual layout; the later ones put symbols in no set or in the other
// arity's set, and the fifth entry supplies the stray symbols used by the frame test.
const test_alphabet k_alphabets[] = {
    {"default sets, head 1", "abc", "ACDELQRS", "+*-/^", "", 1},
    {"default sets, head 6", "abc", "ACDELQRS", "+*-/^", "", 6},
    {"default sets, head 12", "abcde", "ACDELQRS", "+*-/^", "", 12},
    {"custom sets", "ab", "Q", "+-", "", 5},
    {"symbols without an operation", "abc", "BQ", "Z+", "?%\x01", 7},
    {"symbols of either arity in the other set", "abcd", "+-S", "SRE*", "", 8},
    {"a function letter that is a terminal", "abc", "Ab", "a/", "", 4},
};

// The tree walk, row by row: the reference.
std::vector<double> tree_values(const std::string& gene,
                                const test_alphabet& a,
                                const table& t) {
  // No count is wanted for the reference, so a null count pointer is passed.
  const et_ptr tree =
      build_et(gene.data(), static_cast<int>(gene.size()), a.terminals.c_str(),
               a.functions1, a.functions2, nullptr);
  std::vector<double> values;
  for (int i = 0; i < t.nrows(); ++i) {
    values.push_back(
        eval_etnode(tree.get(), a.terminals.c_str(), t.row(i).data()));
  }
  return values;
}

// Many genes of each alphabet, on rows full of corner values and on
// ordinary rows, over more rows than one block and a partial block.
TEST(FlatEvaluatorTest, GivesTheTreeWalksValuesBitForBit) {
  std::mt19937_64 rng(20240611);
  for (const auto& a : k_alphabets) {
    SCOPED_TRACE(a.name);
    const int nvars = static_cast<int>(a.terminals.size());
    // One table of corner values and one of ordinary values, with different row counts, so that
    // both full and partial blocks are covered.
    const table tables[] = {
        testing::wild_table(nvars, 600, rng),
        testing::make_table(nvars, 300, [](const double* r) { return r[0]; })};
    const symbol_classes classes(a.terminals.c_str(), a.functions1,
                                 a.functions2);
    // A head of h symbols gives a gene of 2h + 1, so a head of 6 gives 13 symbols.
    const int gene_length = 2 * a.head_length + 1;
    // A single program serves every gene of the alphabet, so decode_flat must replace whatever the
    // previous gene left in it.
    flat_program program(gene_length);
    for (const table& t : tables) {
      const data_columns data = t.view();
      // The scratch has gene_length - 1 slots, each as long as the table has rows.
      flat_scratch scratch(gene_length - 1, data.nrows);
      for (int g = 0; g < 250; ++g) {
        const std::string gene = testing::random_gene(a, rng);
        SCOPED_TRACE(gene);
        int count = 0;
        // Every random gene must decode to a tree; the count it reports is the number of symbols
        // the tree uses.
        ASSERT_TRUE(build_et(gene.data(), gene_length, a.terminals.c_str(),
                             a.functions1, a.functions2, &count));
        const int length =
            open_reading_frame(gene.data(), gene_length, classes);
        // The flat decoding reads exactly the symbols the tree used, no more and no fewer.
        ASSERT_EQ(length, count);
        decode_flat(gene.data(), length, classes, program);
        const double* flat = evaluate_flat(program, data, scratch);
        const std::vector<double> expected = tree_values(gene, a, t);
        for (std::size_t j = 0; j < expected.size(); ++j) {
          // Comparing bits makes NaNs and signed zeros count.
          ASSERT_EQ(bits(flat[j]), bits(expected[j])) << "row " << j;
        }
      }
    }
  }
}

// Genes outside the layout: functions in the tail, symbols in no set
// first. The frame length agrees with the decoder's count, and there is a
// frame exactly when there is a tree.
TEST(FlatProgramTest, FindsTheFrameWhereTheDecoderFindsATree) {
  std::mt19937_64 rng(7);
  // This entry is the alphabet that has symbols in no set.
  const test_alphabet& a = k_alphabets[4];
  const std::string symbols =
      a.terminals + a.functions1 + a.functions2 + a.strangers;
  const symbol_classes classes(a.terminals.c_str(), a.functions1, a.functions2);
  int with_tree = 0;
  for (int g = 0; g < 3000; ++g) {
    std::string gene;
    // Gene lengths run from 1 to 9 and ignore the head and tail layout.
    const int length = 1 + static_cast<int>(rng() % 9);
    for (int i = 0; i < length; ++i)
      gene.push_back(symbols[rng() % symbols.size()]);
    SCOPED_TRACE(gene);
    // The count is read only when a tree was built, so the -1 is never compared.
    int count = -1;
    bool decoded = false;
    decoded = build_et(gene.data(), length, a.terminals.c_str(), a.functions1,
                       a.functions2, &count) != nullptr;
    const int frame = open_reading_frame(gene.data(), length, classes);
    // A frame length of 0 means no frame.
    EXPECT_EQ(frame != 0, decoded);
    if (decoded) {
      EXPECT_EQ(frame, count);
      ++with_tree;
    }
  }
  // At least a tenth of the genes must have a tree, so the agreement check is not trivially
  // satisfied.
  EXPECT_GT(with_tree, 300);
}

}  // namespace
}  // namespace gepfit
