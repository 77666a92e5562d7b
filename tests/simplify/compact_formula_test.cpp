// The compact formula of small models: each fold and identity, and where
// the evaluator's functions forbid one.
#include "simplify/compact_formula.h"

#include <gtest/gtest.h>

#include <string>

#include "expr/limits.h"

namespace gepfit {
namespace {

// Names input k by the single character terminal_letter gives it, in the form compact_formula
// takes as its namer.
std::string letter(int k) { return std::string(1, terminal_letter(k)); }

// One expectation: the model, the exact text compact_formula must give for it, and a label printed
// when it does not.
struct compact_case {
  const char* what;
  linear_model model;
  const char* text;
};

// One gene over a and b with coefficient 1 and no intercept.
linear_model gene(const char* symbols, std::vector<double> constants = {}) {
  // The coefficients list the intercept first and then one per gene, so {0.0, 1.0} leaves the
  // gene's value unchanged; the "intercept last" case shows the order, where {-1.5, 2.0} on gene a
  // reads 2*a - 1.5.
  return {{{symbols, std::move(constants)}}, {0.0, 1.0}};
}

TEST(CompactFormulaTest, FoldsAndIdentities) {
  // A fold is expected only where it gives the same value on every input: log 0 is -inf and exp
  // can overflow to inf, so x*0 and x - x stay written when x is one of those. Because a^b reads
  // as |a|^b, a^3 stands for |a|^3, which is why x*x*x keeps the form a^2*a.
  const compact_case cases[] = {
      {"x*1 + 0 and x - x",
       {{{"+*?a?", {0.0, 1.0}}, {"-aa", {}}}, {0, 2.5, 7}},
       "2.5*a"},
      {"constants folded", gene("+a*??", {2.0, 3.0}), "a + 6"},
      {"x/1 and x - 0", gene("-/?a?", {0.0, 1.0}), "a"},
      {"x*0 of a finite x", gene("*a?", {0.0}), "0"},
      {"log(x)*0 kept: log 0 is -inf", gene("*L?a", {0.0}), "0*log(a)"},
      {"exp(x) - exp(x) kept: exp may overflow", gene("-EEaa"),
       "exp(a) - exp(a)"},
      {"sin(x) - sin(x)", gene("-SSaa"), "0"},
      {"log(x) - log(x) kept: -inf - -inf is NaN", gene("-LLaa"),
       "log(a) - log(a)"},
      {"x/x: 1 wherever x is not 0", gene("/aa"), "1"},
      {"exp(x)/exp(x) kept: inf/inf is NaN", gene("/EEaa"), "exp(a)/exp(a)"},
      {"x/x of a positive finite x", gene("/EESSaa"), "1"},
      {"0/x", gene("/?a", {0.0}), "0"},
      {"x/0 is the negated sign", gene("/a?", {-0.0}), "a/0"},
      {"--x", gene("-?-?a", {0.0, 0.0}), "a"},
      {"pow(|x|, 1) is |x|", gene("^a?", {1.0}), "abs(a)"},
      {"pow(|x|, 2) is x^2", gene("^a?", {2.0}), "a^2"},
      {"pow(|x|, 3) keeps |x|", gene("^a?", {3.0}), "a^3"},
      {"pow(|x|, 0.5) is sqrt", gene("^a?", {0.5}), "sqrt(a)"},
      {"pow(|x|, 0) is 1", gene("^L?a", {0.0}), "1"},
      {"negative exponent", gene("^a?", {-1.0}), "a^(-1)"},
      {"a base's sign", gene("^?a", {-3.5}), "3.5^a"},
      {"x*x", gene("*aa"), "a^2"},
      {"x*x*x is no |x|^3", gene("*a*aa"), "a^2*a"},
      {"exp(x)^3 of a positive base", gene("*E*aEEaa"), "exp(a)^3"},
      {"factors ordered and merged", gene("*b*ab"), "a*b^2"},
      {"sqrt(|x|)", gene("QAa"), "sqrt(a)"},
      {"|k*x|", gene("A*?a", {-2.0}), "2*abs(a)"},
      {"|exp(x)|", gene("AEa"), "exp(a)"},
      {"scalar pulled out", {{{"*?a", {2.0}}}, {0.0, 3.0}}, "6*a"},
      {"like terms across genes",
       {{{"Sa", {}}, {"*?Sa", {2.0}}}, {0, 1.5, 0.5}},
       "2.5*sin(a)"},
      {"constant gene into the intercept", {{{"E?", {0.0}}}, {1.0, 4.0}}, "5"},
      {"zero coefficient dropped",
       {{{"La", {}}, {"b", {}}}, {0, 0.0, -1}},
       "-b"},
      {"quotient in a product", gene("*?/ab", {3.0}), "3*a/b"},
      {"sum as a base", gene("^+?a?", {2.0, 1.0}), "(a + 1)^2"},
      {"intercept last", {{{"a", {}}}, {-1.5, 2.0}}, "2*a - 1.5"},
      {"sum divided", gene("/+?ab", {0.0}), "(a + b)/0"},
      {"divisor a product", gene("/a*bb"), "a/b^2"},
      {"a factor leaves the divisor", gene("/a+bb"), "0.5*a/b"},
      {"divisor to an odd power", gene("/a*b*bb"), "a/(b^2*b)"},
  };
  // One assertion serves every case, so << c.what tags a failure with the case it came from.
  for (const compact_case& c : cases) {
    // The second argument is 2 here, where inputs are named a and b, and 3 in ReadsAsTheLaw, which
    // has three names.
    EXPECT_EQ(compact_formula(c.model, 2, k_default_functions1,
                              k_default_functions2, letter),
              c.text)
        << c.what;
  }
}

// What a law reads as: numbers out of quotients, quotients of quotients
// as one, common factors cancelled and the coefficient a sum's terms
// share taken out, as the search's models of laws write them.
TEST(CompactFormulaTest, ReadsAsTheLaw) {
  const std::string names[] = {"m0", "v", "c"};
  // Only indices 0 to 2 have a name; the lambda reads the array by reference.
  const auto name = [&](int k) { return names[k]; };
  // Coefficients that are equal only up to rounding are kept as their quotient, such as
  // 1.0000000000000002 and 0.9999999999999999, rather than dropped as 1.
  const compact_case cases[] = {
      {"a number over a power: -(1/3) (-3/m0^2)",
       {{{"/?*aa", {-3.0}}}, {0.0, -0.3333333333333333}},
       "1/m0^2"},
      {"quotients of quotients: v/c/c/(m0/v)/m0", gene("//a///cabbc"),
       "v^2/(m0^2*c^2)"},
      {"x/(k x): k n0/(k exp(E/kT)), k one number to rounding",
       {{{"/a*?E/bc", {-0.5848035476425733}}}, {0.0, -0.5848035476425734}},
       "1.0000000000000002*m0/exp(v/c)"},
      {"equal coefficients under a root",
       {{{"Q+**?*?*aabb", {0.8396792295647828, 0.8396792295647828}}},
        {0.0, 1.09129783779169}},
       "0.9999999999999999*sqrt(m0^2 + v^2)"},
      {"a divisor's common factor", gene("/a+**?b?c", {2.5, 2.5}),
       "0.4*m0/(v + c)"},
      {"a sum's common factor in a product", gene("*c-**?a?b", {2.0, 2.0}),
       "2*c*(m0 - v)"},
      {"a common factor of negative terms", gene("*c-**?a?b", {-2.0, 2.0}),
       "-2*c*(m0 + v)"},
      {"1/|x|^2", gene("^a?", {-2.0}), "1/m0^2"},
      {"powers cancel", gene("/*a*aaa"), "m0^2"},
      {"a number over a quotient", gene("/?/ab", {2.0}), "2*v/m0"},
      {"powers a finite atom's only: exp may overflow", gene("/*EEEaaa"),
       "exp(m0)^2/exp(m0)"},
  };
  for (const compact_case& c : cases) {
    EXPECT_EQ(compact_formula(c.model, 3, k_default_functions1,
                              k_default_functions2, name),
              c.text)
        << c.what;
  }
}

TEST(CompactFormulaTest, SymbolsWithoutOperationsAreZero) {
  // Z computes 0 whatever its operand, NaN included.
  const linear_model model{{{"+Z?L?", {2.0, 0.0}}}, {1.0, 1.0}};
  // Z is passed among the one-operand functions. The gene adds the constant 2 to Z of log 0, and Z
  // gives 0 even though log 0 is -inf, so the model is 1 + 1*2 = 3.
  EXPECT_EQ(compact_formula(model, 2, "LZ", "+", letter), "3");
}

TEST(CompactFormulaTest, FallsBackToTheScoredTextWhenAGeneDoesNotDecode) {
  // A * with only one operand leaves the gene without a tree, so the compact text must equal
  // model_formula's text for the same model.
  const linear_model model{{{"*a", {}}}, {0.0, 1.0}};
  EXPECT_EQ(compact_formula(model, 2, k_default_functions1,
                            k_default_functions2, letter),
            model_formula(model, 2, k_default_functions1, k_default_functions2,
                          letter));
}

}  // namespace
}  // namespace gepfit
