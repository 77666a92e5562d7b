/*
 * Checks how a symbol is sorted into a terminal, a one-operand function or a two-operand function,
 * and how far a gene is read before its tree closes. Each test walks a table of cases under
 * SCOPED_TRACE and builds symbol_classes from the three sets of an alphabet, which default to a
 * run over three variables. A read that cannot close gives frame length 0 and fills a
 * karva_shortfall.
 */
#include "expr/reading_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/symbol_classes.h"
#include "support/capture.h"
#include "tree_text.h"

namespace gepfit {
namespace {

using testing::alphabet;

TEST(SymbolClassesTest, ClassesBySetMembership) {
  struct Case {
    const char* name;
    alphabet sets;
    char symbol;
    // In the gene body a symbol in no set, the terminator '\0' included, takes two operands, while
    // at the root it gets -1, which is also what marks it as in no set.
    int body_arity;
    int root_arity;
    int column;  // checked for terminals only
  } cases[] = {
      {"terminal", {}, 'c', 0, 0, 2},
      {"one-operand", {}, 'Q', 1, 1, 0},
      {"two-operand", {}, '^', 2, 2, 0},
      {"in no set", {}, 'B', 2, -1, 0},
      {"the terminator", {}, '\0', 2, -1, 0},
      {"terminal wins over one-operand", {"abc", "Qb", "+"}, 'b', 0, 0, 1},
      {"terminal wins over two-operand", {"abc", "Q", "+c"}, 'c', 0, 0, 2},
      {"one-operand wins over two-operand", {"abc", "Q+", "+"}, '+', 1, 1, 0},
      {"first position of a terminal", {"aba", "Q", "+"}, 'a', 0, 0, 0},
      {"byte above 127", {"a\x91", "\x90", "+"}, '\x91', 0, 0, 1},
      {"one-operand byte above 127", {"a\x91", "\x90", "+"}, '\x90', 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const symbol_classes classes(c.sets.terminals, c.sets.functions1,
                                 c.sets.functions2);
    EXPECT_EQ(classes.body_arity(c.symbol), c.body_arity);
    EXPECT_EQ(classes.root_arity(c.symbol), c.root_arity);
    EXPECT_EQ(classes.in_any_set(c.symbol), c.root_arity >= 0);
    // A terminal's column is its first position in the terminal set, so in "aba" the symbol 'a'
    // gets column 0, not 2.
    if (c.body_arity == 0) {
      EXPECT_EQ(classes.column(c.symbol), c.column);
    }
  }
}

TEST(ReadingFrameTest, FindsTheFrameOrWhereItFellShort) {
  struct Case {
    const char* name;
    std::string gene;
    int length;
    alphabet sets;
    int frame;
    // The shortfall is all zero when a frame is found and also when the first symbol is in no set;
    // otherwise it gives the position reached, the length read and the operand slots still open.
    // For "*+-ab", '*' opens two slots, '+' and '-' fill them and open four, 'a' and 'b' fill two,
    // so 2 stay open at position 5.
    karva_shortfall shortfall;
  } cases[] = {
      {"lone terminal", "abb", 3, {}, 1, {}},
      {"whole gene", "*+-abca", 7, {}, 7, {}},
      {"frame shorter than the gene", "Q*-+abcabca", 11, {}, 8, {}},
      {"body symbol in no set takes two", "+Babc", 5, {"abc", "Q", "+"}, 5, {}},
      {"terminal that is also a function", "+ab", 3, {"abc", "Q", "+a"}, 3, {}},
      {"first symbol in no set", "Bab", 3, {}, 0, {}},
      {"no symbols", "", 0, {}, 0, {}},
      {"one slot left", "+a", 2, {}, 0, {2, 2, 1}},
      {"function alone", "Q", 1, {}, 0, {1, 1, 1}},
      {"level cut short", "*+-ab", 5, {}, 0, {5, 5, 2}},
      {"symbols beyond length are not read",
       "Q*-+abcabca",
       7,
       {},
       0,
       {7, 7, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Exactly `length` symbols, so that a read past them shows up under a
    // sanitizer.
    const std::vector<char> symbols(c.gene.begin(), c.gene.begin() + c.length);
    const symbol_classes classes(c.sets.terminals, c.sets.functions1,
                                 c.sets.functions2);
    // For "Q*-+abcabca" the frame is 8 symbols: Q takes '*', which takes '-' and '+', which take
    // "ab" and "ca".
    const reading_frame got = read_frame(symbols.data(), c.length, classes);
    EXPECT_EQ(got.length, c.frame);
    EXPECT_EQ(got.shortfall.pos, c.shortfall.pos);
    EXPECT_EQ(got.shortfall.length, c.shortfall.length);
    EXPECT_EQ(got.shortfall.open, c.shortfall.open);
    // open_reading_frame must agree with the length that read_frame finds.
    EXPECT_EQ(open_reading_frame(symbols.data(), c.length, classes), c.frame);
  }
}

TEST(ReadingFrameTest, PrintsAShortfallAsARunReportsIt) {
  // The three shortfall fields print as pos, len and count, followed by the error line.
  EXPECT_EQ(shortfall_text({7, 7, 12}), "pos=7, len=7, count=12\nERROR!\n");
}

}  // namespace
}  // namespace gepfit
