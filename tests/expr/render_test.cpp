/*
 * Checks both ways a decoded tree is written out: the infix text, where function names and
 * parentheses come from set membership, and the preorder outline, with one dot for each level of
 * depth. Trees come from testing::decode, and each case compares whole strings.
 */
#include "expr/render.h"

#include <gtest/gtest.h>

#include <string>

#include "support/capture.h"
#include "tree_text.h"

namespace gepfit {
namespace {

using testing::alphabet;
using testing::capture_stdout;
using testing::decode;
using testing::dump;
using testing::infix;

// The writer tests the function sets before the terminal set, which is the reverse of decoding. A
// leaf whose symbol is also a function is therefore written in that function's form with empty
// operands: 'a' in the one-operand set gives "()", and in the two-operand set gives "(a)".
TEST(InfixWriterTest, WritesByMembership) {
  struct Case {
    const char* name;
    std::string gene;
    alphabet sets;
    std::string text;
  } cases[] = {
      {"sum", "+ab", {}, "(a+b)"},
      {"lone terminal", "abb", {}, "a"},
      {"one-operand over two-operand",
       "Q*-+abcabca",
       {},
       "sqrt(((a-b)*(c+a)))"},
      {"breadth-first tree", "+Sa*bcaab", {}, "(sin((b*c))+a)"},
      {"power", "^ab", {}, "(a^b)"},
      {"cube root", "Da", {}, "cbrt(a)"},
      {"unnamed one-operand", "Ba", {"abc", "B", "+"}, "(a)"},
      {"two-operand symbol in the one-operand set",
       "+c",
       {"abc", "+", "*"},
       "(c)"},
      {"one-operand symbol in the two-operand set",
       "Sab",
       {"abc", "Q", "S"},
       "(aSb)"},
      {"every named symbol",
       "ACDELQRSa",
       {},
       "abs(cos(cbrt(exp(log(sqrt(round(sin(a))))))))"},
      {"symbol in no set drops its operands",
       "+Babc",
       {"abc", "Q", "+"},
       "(B+a)"},
      {"terminal in the one-operand set", "Qa", {"abc", "Qa", "+"}, "sqrt(())"},
      {"terminal in the two-operand set", "+ab", {"abc", "Q", "+a"}, "((a)+b)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    et_ptr tree = decode(c.gene, c.sets);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(infix(tree.get(), c.sets), c.text);
  }
}

// The outline is preorder, left operand first, so it shows the operands that the infix text drops
// under a symbol in no set.
TEST(TreeDumpTest, PrintsPreorderWithDepthDots) {
  struct Case {
    const char* name;
    std::string gene;
    alphabet sets;
    std::string text;
  } cases[] = {
      {"breadth-first tree", "+Sa*bcaab", {}, "+\n.S\n..*\n...b\n...c\n.a\n"},
      {"operands that the infix text leaves out",
       "+Babc",
       {"abc", "Q", "+"},
       "+\n.B\n..b\n..c\n.a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    et_ptr tree = decode(c.gene, c.sets);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(dump(tree.get()), c.text);
  }
}

// A null tree gives empty text from both writers, and free_et must accept null.
TEST(TreeDumpTest, NullTreePrintsNothing) {
  EXPECT_EQ(infix(nullptr, alphabet{}), "");
  EXPECT_EQ(et_outline(nullptr), "");
  free_et(nullptr);
}

}  // namespace
}  // namespace gepfit
