/*
 * Checks that new_gene_alphabet keeps only the first n_terminals terminals and lists the
 * one-operand functions before the two-operand ones. It also checks that a gene is sized as a head
 * plus a tail one symbol longer than the head.
 */
#include "expr/gene_alphabet.h"

#include <gtest/gtest.h>

#include <string>

namespace gepfit {
namespace {

TEST(GeneSpecTest, CopiesAlphabetAndSetsLayout) {
  struct Case {
    const char* name;
    const char* terminals;
    int n_terminals;
    const char* functions1;
    const char* functions2;
    int head_length;
    std::string terminal_list;
    std::string function_list;
    std::uint32_t gene_length;
  } cases[] = {
      {"default sets, three variables", "abc", 3, "ACDELQRS", "+*-/^", 5, "abc",
       "ACDELQRS+*-/^", 11},
      {"custom sets, leading terminals only", "abcd", 2, "Q", "+-", 1, "ab",
       "Q+-", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gene_alphabet spec = new_gene_alphabet(
        c.terminals, c.n_terminals, c.functions1, c.functions2, c.head_length);
    EXPECT_EQ(spec.terminal_list, c.terminal_list);
    EXPECT_EQ(spec.function_list, c.function_list);
    EXPECT_EQ(spec.n_terminals, c.terminal_list.size());
    EXPECT_EQ(spec.n_functions, c.function_list.size());
    EXPECT_EQ(spec.head_length, static_cast<std::uint32_t>(c.head_length));
    // The gene length is 2h+1: a head of 5 gives 11, and a head of 1 gives 3.
    EXPECT_EQ(spec.gene_length, c.gene_length);
  }
}

}  // namespace
}  // namespace gepfit
