/*
 * Checks the evaluator two ways. Whole trees decoded from genes by the test helper are evaluated
 * over one row, and apply_function is called directly with one symbol and two operands. Results go
 * through same_value, so a wrong sign of zero, or a finite value where NaN is expected, fails. The
 * last test covers a tree whose terminal is outside the set given to eval_etnode.
 */
#include "expr/eval.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

#include "support/bits.h"
#include "tree_text.h"

namespace gepfit {
namespace {

using testing::alphabet;
using testing::decode;

constexpr double k_nan = std::numeric_limits<double>::quiet_NaN();
constexpr double k_inf = std::numeric_limits<double>::infinity();
// Terminal k reads k_row[k], so a, b and c are 1, 2 and 3 in every gene case; for example
// "Q*-+abcabca" is Q over (a-b)*(c+a) = -4, and Q of -4 gives 2.
constexpr double k_row[] = {1.0, 2.0, 3.0};

// Equal to the last bit, so that -0.0 and 0.0 differ; any NaN matches a
// NaN, since its sign and payload are not part of the contract.
::testing::AssertionResult same_value(double got, double want) {
  if (std::isnan(got) && std::isnan(want)) return ::testing::AssertionSuccess();
  if (testing::bits(got) == testing::bits(want))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

TEST(ExpressionEvaluatorTest, EvaluatesDecodedGenes) {
  struct Case {
    const char* name;
    std::string gene;
    alphabet sets;
    double value;
  } cases[] = {
      {"sqrt of product", "Q*-+abcabca", {}, 2.0},
      {"sine of product plus a", "+Sa*bcaab", {}, std::sin(6.0) + 1.0},
      {"lone terminal", "abb", {}, 1.0},
      {"unknown one-operand symbol", "Ba", {"abc", "B", "+"}, 0.0},
      {"two-operand symbol in the one-operand set",
       "+c",
       {"abc", "+", "*"},
       3.0},
      {"one-operand symbol in the two-operand set",
       "Sab",
       {"abc", "Q", "S"},
       std::sin(1.0)},
  };
  // In the last three cases a symbol sits in a set other than its usual one. It takes the arity of
  // that set, and its value follows the function table, so "Sab" is the sine of a alone and B,
  // which has no operation, gives 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    et_ptr tree = decode(c.gene, c.sets);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(
        same_value(eval_etnode(tree.get(), c.sets.terminals, k_row), c.value));
  }
}

TEST(ExpressionEvaluatorTest, AppliesFunctionTable) {
  struct Case {
    const char* name;
    char symbol;
    double a;
    double b;
    double value;
  } cases[] = {
      {"5 / 0", '/', 5.0, 0.0, -1.0},
      {"-5 / 0", '/', -5.0, 0.0, 1.0},
      {"0 / 0", '/', 0.0, 0.0, 0.0},
      {"NaN / 0", '/', k_nan, 0.0, 0.0},
      {"5 / -0", '/', 5.0, -0.0, -1.0},
      {"5 / NaN", '/', 5.0, k_nan, k_nan},
      {"6 / 4", '/', 6.0, 4.0, 1.5},
      {"power of a negative base", '^', -2.0, 3.0, 8.0},
      {"zero to a negative power", '^', 0.0, -1.0, k_inf},
      {"zero to the zero", '^', 0.0, 0.0, 1.0},
      {"cbrt 8", 'D', 8.0, 0.0, 2.0},
      {"cbrt -8", 'D', -8.0, 0.0, -2.0},
      {"cbrt 0", 'D', 0.0, 0.0, 0.0},
      {"cbrt NaN", 'D', k_nan, 0.0, k_nan},
      {"cbrt 64 through pow", 'D', 64.0, 0.0, std::nextafter(4.0, 0.0)},
      {"log of -e", 'L', -std::numbers::e, 0.0, 1.0},
      {"log of 0", 'L', 0.0, 0.0, -k_inf},
      {"sqrt of -4", 'Q', -4.0, 0.0, 2.0},
      {"abs of -3", 'A', -3.0, 0.0, 3.0},
      {"round 2.5", 'R', 2.5, 0.0, 3.0},
      {"round -2.5", 'R', -2.5, 0.0, -3.0},
      {"round just below a half", 'R', 0.49999999999999994, 0.0, 0.0},
      {"subtract is left minus right", '-', 1.0, 2.0, -1.0},
      {"unknown symbol", 'B', 1.0, 2.0, 0.0},
  };
  // Division by a zero of either sign gives -1, 1 or 0 by the numerator rather than an infinity,
  // while a NaN divisor still gives NaN. '^', 'L' and 'Q' use a negative operand by its size. 'D'
  // of 64 is one ulp under 4 because it goes through pow. 'R' rounds halves away from zero, and
  // 0.49999999999999994, the largest double below one half, must give 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(same_value(apply_function(c.symbol, c.a, c.b), c.value));
  }
}

et_ptr node(char symbol, int kind) {
  auto made = std::make_unique<etnode>();
  made->symbol = symbol;
  made->kind = kind;
  return made;
}

// build_et makes terminal nodes only of symbols in its terminal set, so a
// terminal outside the set is a tree decoded over other terminals: an
// assertion stops it; without assertions it reads 0.0 and the rest of the
// tree still counts.
TEST(ExpressionEvaluatorTest, TerminalOutsideTheSetIsAProgrammerError) {
  et_ptr plus = node('+', k_two_operand);
  plus->left = node('d', k_terminal);
  plus->right = node('b', k_terminal);
  double value = -1.0;
  EXPECT_DEBUG_DEATH(value = eval_etnode(plus.get(), "abc", k_row),
                     "terminal not in the terminal set");
#ifdef NDEBUG
  // Without the assertion, d reads 0.0 and b reads 2.0, so the sum is 2.0.
  EXPECT_EQ(value, 2.0);
#endif
}

}  // namespace
}  // namespace gepfit
