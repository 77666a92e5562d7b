// The compact formula is the scored model's function: its text, read back
// and evaluated, gives what the model gives on random models and rows,
// wherever no divisor of the model is 0 (where the evaluator's division
// gives the dividend's negated sign, and the law has no value).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "expr/constant_symbol.h"
#include "expr/eval.h"
#include "expr/karva.h"
#include "expr/limits.h"
#include "expr/symbol_table.h"
#include "simplify/compact_formula.h"
#include "model/linear_model.h"
#include "support/formula_reader.h"
#include "support/random_genes.h"

namespace gepfit::testing {
namespace {

std::string letter(int k) { return std::string(1, terminal_letter(k)); }

// An input: zeros, small whole numbers and halves, where identities such as
// x/x and log(x)*0 part, and ordinary values. (Inputs of very different
// magnitudes would lose digits to the order of a sum alone.)
double random_input(std::mt19937_64& rng) {
  const double picks[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, -3.0, 4.0};
  const auto pick = rng() % 24;
  if (pick < std::size(picks)) return picks[pick];
  return std::uniform_real_distribution<double>(-4, 4)(rng);
}

// The model as scored, less the genes the compact formula leaves out.
double scored_value(const linear_model& model,
                    const std::vector<et_ptr>& trees,
                    const std::string& terminals,
                    const std::vector<double>& row) {
  double y = model.coefficients[0];
  for (std::size_t i = 0; i < trees.size(); ++i) {
    const double c = model.coefficients[i + 1];
    if (c != 0.0) {
      y = y + c * eval_etnode(trees[i].get(), terminals.c_str(), row.data());
    }
  }
  return y;
}

// Whether a division of the gene's tree meets a zero divisor on `row`, or
// a power a zero base and a negative exponent (|x|^-2 is 1/x^2).
bool divides_by_zero(const etnode* node,
                     const std::string& terminals,
                     const std::vector<double>& row) {
  if (node == nullptr || node->kind == k_terminal) return false;
  const auto value = [&](const et_ptr& operand) {
    return eval_etnode(operand.get(), terminals.c_str(), row.data());
  };
  const operation op = operation_of(node->symbol);
  if (op == operation::divide && value(node->right) == 0.0) return true;
  if (op == operation::power && value(node->left) == 0.0 &&
      value(node->right) < 0.0) {
    return true;
  }
  return divides_by_zero(node->left.get(), terminals, row) ||
         divides_by_zero(node->right.get(), terminals, row);
}

// Whether a gene the compact formula keeps divides by zero on `row`.
bool model_divides_by_zero(const linear_model& model,
                           const std::vector<et_ptr>& trees,
                           const std::string& terminals,
                           const std::vector<double>& row) {
  for (std::size_t i = 0; i < trees.size(); ++i) {
    if (model.coefficients[i + 1] != 0.0 &&
        divides_by_zero(trees[i].get(), terminals, row)) {
      return true;
    }
  }
  return false;
}

bool agree(double compact, double scored) {
  if (std::isnan(compact) || std::isnan(scored)) {
    return std::isnan(compact) && std::isnan(scored);
  }
  if (compact == scored) return true;
  return std::fabs(compact - scored) <= 1e-9 * (1.0 + std::fabs(scored));
}

// A gene's value in long double, each function as the evaluator defines
// it: where it differs from the double walk, rounding decides the value.
long double wide_value(const etnode* node, const std::vector<double>& row) {
  if (node == nullptr) return 0.0L;
  if (node->kind == k_terminal) {
    return node->symbol == k_constant_symbol
               ? node->value
               : row[static_cast<std::size_t>(terminal_index(node->symbol))];
  }
  const long double a = wide_value(node->left.get(), row);
  const long double b = wide_value(node->right.get(), row);
  switch (operation_of(node->symbol)) {
    case operation::add:
      return a + b;
    case operation::subtract:
      return a - b;
    case operation::multiply:
      return a * b;
    case operation::divide:
      if (b != 0.0L) return a / b;
      return a < 0.0L ? 1.0L : (a > 0.0L ? -1.0L : 0.0L);
    case operation::power:
      return std::pow(std::fabs(a), b);
    case operation::absolute:
      return std::fabs(a);
    case operation::cosine:
      return std::cos(a);
    case operation::cube_root:
      return std::cbrt(a);
    case operation::exponential:
      return std::exp(a);
    case operation::logarithm:
      return std::log(std::fabs(a));
    case operation::square_root:
      return std::sqrt(std::fabs(a));
    case operation::round:
      return std::round(a);
    case operation::sine:
      return std::sin(a);
    case operation::zero:
      break;
  }
  return 0.0L;
}

// The scored model in long double agrees with it in double, to
// `tolerance` of its value, 1 for values below 1 (by default).
bool precise(const linear_model& model,
             const std::vector<et_ptr>& trees,
             const std::string& terminals,
             const std::vector<double>& row,
             long double tolerance = 1e-12L,
             long double floor = 1.0L) {
  long double y = model.coefficients[0];
  for (std::size_t i = 0; i < trees.size(); ++i) {
    const double c = model.coefficients[i + 1];
    if (c != 0.0) y += c * wide_value(trees[i].get(), row);
  }
  const double value = scored_value(model, trees, terminals, row);
  if (std::isnan(value) || std::isnan(static_cast<double>(y))) {
    return std::isnan(value) == std::isnan(static_cast<double>(y));
  }
  if (value == static_cast<double>(y)) return true;
  return std::fabs(value - y) <= tolerance * (floor + std::fabs(y));
}

// Whether the scored model barely moves when every nonzero input moves
// by a part in 10^9: where it jumps (round at a half, a divisor that is 0
// in one order of a sum and not in another), the order of the arithmetic
// alone decides the value, and the compact formula may take the other
// branch. Zeros stay zeros, so x/x at 0 is still compared.
bool steady(const linear_model& model,
            const std::vector<et_ptr>& trees,
            const std::string& terminals,
            const std::vector<double>& row,
            std::mt19937_64& rng) {
  const double value = scored_value(model, trees, terminals, row);
  std::uniform_real_distribution<double> nudge(-1e-9, 1e-9);
  for (int i = 0; i < 4; ++i) {
    std::vector<double> moved = row;
    for (double& x : moved) x *= 1.0 + nudge(rng);
    const double near = scored_value(model, trees, terminals, moved);
    if (!(std::isnan(near) && std::isnan(value)) && near != value &&
        !(std::fabs(near - value) <= 1e-6 * (1.0 + std::fabs(value))))
      return false;
  }
  return true;
}

TEST(CompactEquivalenceTest, TextComputesTheScoredModel) {
  const test_alphabet alphabets[] = {
      {"default functions", "ab?", k_default_functions1, k_default_functions2,
       "", 6},
      {"arithmetic", "abc?", "AQ", "+-*/", "", 5},
      {"powers and strangers", "ab?", "ALQE", "*^+-/", "Z", 4},
  };
  std::mt19937_64 rng(20240611);
  long rows = 0, disagreeing = 0, unsteady = 0, singular = 0;
  for (const test_alphabet& a : alphabets) {
    SCOPED_TRACE(a.name);
    const int nvars = static_cast<int>(a.terminals.size()) - 1;
    const std::string terminals = a.terminals;
    for (int m = 0; m < 1500; ++m) {
      const linear_model model = random_model(a, rng);
      const std::string text =
          compact_formula(model, nvars, a.functions1, a.functions2, letter);
      const std::vector<et_ptr> trees = build_model_trees(
          model, model_classes(nvars, a.functions1, a.functions2));
      ASSERT_EQ(trees.size(), model.genes.size());
      formula_reader reader(text);
      for (int i = 0; i < 20; ++i) {
        std::vector<double> row;
        for (int k = 0; k < nvars; ++k) row.push_back(random_input(rng));
        if (model_divides_by_zero(model, trees, terminals, row)) {
          ++singular;
          continue;
        }
        const std::optional<double> compact = reader.value(row);
        ASSERT_TRUE(compact.has_value()) << text;
        const double scored = scored_value(model, trees, terminals, row);
        ++rows;
        if (!agree(*compact, scored)) {
          if (!precise(model, trees, terminals, row) ||
              !steady(model, trees, terminals, row, rng)) {
            ++unsteady;
            continue;
          }
          ++disagreeing;
          ADD_FAILURE() << model_formula(model, nvars, a.functions1,
                                         a.functions2, letter)
                        << "\n  compact " << text << "\n  row "
                        << ::testing::PrintToString(row) << ": " << *compact
                        << " vs " << scored;
        }
      }
    }
  }
  EXPECT_EQ(disagreeing, 0) << "of " << rows;
  // Zero divisors stay the exception: most rows with zeros are compared.
  EXPECT_LT(singular, rows / 4) << singular;
  // Rows where the scored model jumps are rare: the comparison holds.
  EXPECT_LT(unsteady, rows / 200) << unsteady;
}

// A sum whose terms cancel, as a law found through y^2 sums them: written
// in the order it is computed (the constant first here), the printed law
// gives the saved model's very bits, where another order moves the last
// bit of 25000 and the cancellation leaves that bit a large share of a
// value near 0.
TEST(CompactEquivalenceTest, ASumThatCancelsIsWrittenInTheOrderItIsComputed) {
  const linear_model model{
      {{"++*?*?C?Cba", {25041.58295804446, 252.6155159389, -25294.19847398356}}},
      {0.0, 1.0}};
  const test_alphabet a{"default functions", "ab?", k_default_functions1,
                        k_default_functions2, "", 6};
  const std::string text =
      compact_formula(model, 2, a.functions1, a.functions2, letter);
  EXPECT_EQ(text.rfind("25041.58295804446 - ", 0), 0u) << text;
  const std::vector<et_ptr> trees =
      build_model_trees(model, model_classes(2, a.functions1, a.functions2));
  formula_reader reader(text);
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> near_zero(-0.05, 0.05);
  for (int i = 0; i < 200; ++i) {
    const std::vector<double> row{near_zero(rng), near_zero(rng)};
    const std::optional<double> law = reader.value(row);
    ASSERT_TRUE(law.has_value()) << text;
    ASSERT_EQ(*law, scored_value(model, trees, a.terminals, row))
        << text << " at " << ::testing::PrintToString(row);
  }
}

// The law as printed and the model as saved agree to 1e-12 of the value
// on new rows of ordinary inputs, where the model divides by no zero and
// its own arithmetic in doubles holds ten times that (its long double
// value agrees to 1e-13): where rounding alone moves it more, as in
// cos(exp(9)), any other order of the same arithmetic moves it too.
TEST(CompactEquivalenceTest, TheLawComputesTheSavedModelToRounding) {
  const test_alphabet alphabets[] = {
      {"default functions", "abc?", k_default_functions1, k_default_functions2,
       "", 6},
      {"arithmetic", "abc?", "AQ", "+-*/", "", 6},
  };
  const int nvars = 3;
  const std::string terminals = alphabets[0].terminals;
  std::mt19937_64 rng(31);
  std::uniform_real_distribution<double> input(-4, 4);
  long rows = 0, compared = 0, disagreeing = 0;
  for (int m = 0; m < 200; ++m) {
    const test_alphabet& a = alphabets[m % 2];
    const linear_model model = random_model(a, rng);
    const std::string text =
        compact_formula(model, nvars, a.functions1, a.functions2, letter);
    const std::vector<et_ptr> trees = build_model_trees(
        model, model_classes(nvars, a.functions1, a.functions2));
    formula_reader reader(text);
    for (int i = 0; i < 20; ++i) {
      std::vector<double> row;
      for (int k = 0; k < nvars; ++k) row.push_back(input(rng));
      ++rows;
      if (model_divides_by_zero(model, trees, terminals, row) ||
          !precise(model, trees, terminals, row, 1e-13L, 0.0L)) {
        continue;
      }
      const std::optional<double> law = reader.value(row);
      ASSERT_TRUE(law.has_value()) << text;
      const double saved = scored_value(model, trees, terminals, row);
      ++compared;
      const bool same = *law == saved ||
                        (std::isnan(*law) && std::isnan(saved)) ||
                        std::fabs(*law - saved) <= 1e-12 * std::fabs(saved);
      if (!same) {
        ++disagreeing;
        ADD_FAILURE() << model_formula(model, nvars, a.functions1, a.functions2,
                                       letter)
                      << "\n  law " << text << "\n  row "
                      << ::testing::PrintToString(row) << ": " << *law << " vs "
                      << saved;
      }
    }
  }
  EXPECT_EQ(disagreeing, 0) << "of " << compared;
  EXPECT_GT(compared, rows * 9 / 10);
}

}  // namespace
}  // namespace gepfit::testing
