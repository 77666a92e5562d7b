/*
 * Covers how inputs and appended variables are named and shown. input_name gives each index a
 * header name or a default, and check_names and check_header return a name_verdict for the first
 * fault. console_name quotes names that are not plain identifiers, and variable_names picks names
 * for appended variables that no input holds. model_formula writes a linear model through a
 * caller's namer.
 */
#include "expr/input_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/linear_model.h"

namespace gepfit {
namespace {

TEST(InputNameTest, NamesEveryVariablePrintably) {
  const std::vector<std::string> header{"rate", "", "t"};
  struct Case {
    int k;
    std::vector<std::string> names;
    const char* name;
  } cases[] = {
      {0, {}, "a"},     {25, {}, "z"},    {26, {}, "x27"},     {29, {}, "x30"},
      {30, {}, "x31"},  {48, {}, "x49"},  {0, header, "rate"}, {1, header, "b"},
      {2, header, "t"}, {3, header, "d"}, {27, header, "x28"},
  };
  // Default names are letters up to index 25, then x and the index plus one. A header name is used
  // where it is not empty, so the empty second field falls back to b, and indices past the header
  // get their defaults.
  for (const Case& c : cases) {
    EXPECT_EQ(input_name(c.k, c.names), c.name) << c.k;
  }
}

TEST(InputNameTest, NoNameHoldsAByteOutsidePrintableAscii) {
  // Index 48 is 'a' + 48, the widest terminal set, whose own byte is above 127; its name must
  // still be printable ASCII.
  for (int k = 0; k < 49; ++k) {
    for (char c : input_name(k)) {
      EXPECT_TRUE(c > ' ' && c < 0x7F) << k;
    }
  }
}

TEST(NameRuleTest, RefusesWhatNoReaderOfAKeyFileTakes) {
  struct Case {
    std::vector<std::string> names;
    name_verdict verdict;
  } cases[] = {
      {{}, {}},
      {{"speed", "T(K)", "v[m/s]", "a+b", "\xce\xb8"}, {}},
      {{"x", "X"}, {}},
      {{"a", ""}, {name_fault::empty, 1}},
      {{"a", "b\033[31m"}, {name_fault::control_byte, 1, -1, 0x1B}},
      {{"tab\there"}, {name_fault::control_byte, 0, -1, '\t'}},
      {{"del\x7f"}, {name_fault::control_byte, 0, -1, 0x7F}},
      {{"x", "y", "x", "x"}, {name_fault::repeated, 2, 0}},
      // Each name is checked alone before it is compared.
      {{"x", "x\n", "x"}, {name_fault::control_byte, 1, -1, '\n'}},
  };
  // A verdict holds the fault, the index at fault, the earlier index it repeats or -1, and the
  // offending byte. An empty verdict means no fault, so non-ASCII bytes and names differing only
  // in case pass, and in {x, y, x, x} the first repeat is index 2 against index 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.names));
    EXPECT_EQ(check_names(c.names), c.verdict);
  }
}

// The header's fields count from the target's, 0; every field goes into the
// key file, the inputs' must differ.
TEST(NameRuleTest, HeaderFieldsAllPrintableInputsAllDistinct) {
  struct Case {
    std::vector<std::string> fields;
    int ninputs;
    name_verdict verdict;
  } cases[] = {
      {{"y", "a", "b"}, 2, {}},
      {{"y", "x", "x", "x"}, 3, {name_fault::repeated, 2, 1}},
      {{"x", "x"}, 1, {}},            // the target may share a name
      {{"y", "a", "b", "a"}, 2, {}},  // so may a column past the inputs
      {{"y", "a", "b", "a"}, 3, {name_fault::repeated, 3, 1}},
      {{"y", "a", "b", "c\033"}, 2, {name_fault::control_byte, 3, -1, 0x1B}},
      {{"y\x01", "a"}, 1, {name_fault::control_byte, 0, -1, 1}},
      {{"y", "a", "a"}, 0, {}},
  };
  // Only fields 1 to ninputs are compared for repeats, but every field is checked for control
  // bytes; with ninputs 0 nothing is compared.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.fields));
    EXPECT_EQ(check_header(c.fields, c.ninputs), c.verdict);
  }
}

TEST(NameRuleTest, QuotesEveryNameThatIsNoPlainIdentifier) {
  struct Case {
    const char* name;
    bool plain;
    const char* shown;
  } cases[] = {
      {"a", true, "a"},
      {"x27", true, "x27"},
      {"p_value", true, "p_value"},
      {"_t", true, "_t"},
      {"a+b", false, "\"a+b\""},
      {"c d", false, "\"c d\""},
      {"T(K)", false, "\"T(K)\""},
      {"v[m/s]", false, "\"v[m/s]\""},
      {"2", false, "\"2\""},
      {"1e5", false, "\"1e5\""},
      {"", false, "\"\""},
      {"say \"hi\"\\", false, "\"say \\\"hi\\\"\\\\\""},
      {"bell\a", false, "\"bell\\x07\""},
      {"\xce\xb8", false, "\"\xce\xb8\""},
      {"inf", true, "\"inf\""},
      {"nan", true, "\"nan\""},
      {"Inf", true, "Inf"},
  };
  // A plain identifier here is letters, digits and underscores, not starting with a digit.
  // console_name quotes every other name, escaping quotes, backslashes and control bytes while
  // passing other bytes as they are. It also quotes lower-case inf and nan, though they are plain.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_plain_identifier(c.name), c.plain);
    EXPECT_EQ(console_name(c.name), c.shown);
  }
}

TEST(VariableNamesTest, NoVariableTakesAnInputsName) {
  struct Case {
    std::vector<std::string> inputs;
    int total;
    std::vector<std::string> names;
  } cases[] = {
      {{"x1", "x2", "x3"}, 4, {"x1", "x2", "x3", "d"}},
      {{"a", "b", "d"}, 4, {"a", "b", "d", "d1"}},
      {{"a", "b", "d", "d1"}, 5, {"a", "b", "d", "d1", "e"}},
      {{"e", "d"}, 5, {"e", "d", "c", "d1", "e1"}},
      {{"c", "c1", "c2"}, 4, {"c", "c1", "c2", "d"}},
      {{"d", "a", "d1"}, 5, {"d", "a", "d1", "d2", "e"}},
      // A number added never takes a later variable's own name.
      {{"d", "d1", "e"}, 6, {"d", "d1", "e", "d2", "e1", "f"}},
  };
  // An appended variable takes the default name of its index; if an input holds it, 1, 2 and so on
  // are added until it is free. In {e, d} with 5 in all, index 3 gives d1 and index 4 gives e1.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.inputs));
    EXPECT_EQ(variable_names(c.inputs, c.total), c.names);
  }
  // Past z the names carry a number of their own, kept apart from the added
  // one.
  std::vector<std::string> inputs;
  for (int k = 0; k < 26; ++k) inputs.push_back(input_name(k));
  inputs.push_back("x28");
  const std::vector<std::string> names = variable_names(inputs, 29);
  // The last input holds x28, the default of index 27, so index 27 becomes x28_1 while index 28
  // keeps x29.
  EXPECT_EQ(names[27], "x28_1");
  EXPECT_EQ(names[28], "x29");
}

TEST(VariableNamesTest, AllDistinctWhateverTheInputsAreNamed) {
  // Inputs named like the variables after them, in every order.
  std::vector<std::string> pool;
  for (int k = 0; k < 12; ++k) pool.push_back(input_name(k));
  for (const char* extra : {"d1", "e1", "d2", "f_1"}) pool.push_back(extra);
  for (std::size_t start = 0; start < pool.size(); ++start) {
    std::vector<std::string> inputs;
    for (std::size_t i = 0; i < 6; ++i) {
      // The stride 5 shares no factor with the pool's 16, so the six picks never repeat a name.
      inputs.push_back(pool[(start + 5 * i) % pool.size()]);
    }
    const std::vector<std::string> names = variable_names(inputs, 12);
    ASSERT_EQ(names.size(), 12u);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i >= inputs.size()) {
        EXPECT_TRUE(is_plain_identifier(names[i])) << names[i];
      }
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_NE(names[i], names[j]) << ::testing::PrintToString(names);
      }
    }
  }
}

std::string letters(int k) {
  return std::string(1, static_cast<char>('a' + k));
}

// Each node is written by its kind in the decoded tree, whatever sets its
// symbol is in as well.
TEST(ModelFormulaTest, WritesEachNodeByItsKind) {
  struct Case {
    const char* gene;
    const char* functions1;
    const char* functions2;
    const char* formula;
  } cases[] = {
      {"+Aba", "Ab", "+*-/^", "0 + 1*(abs(a)+b)"},
      {"Sa", "ACDELQRS", "+*-/^", "0 + 1*sin(a)"},
      {"-a?", "ACDELQRS", "+*-/^", "0 + 1*(a-(-2))"},
      {"+ab", "ACDELQRS", "+*-/a", "0 + 1*(a+b)"},
      {"A+ab", "A", "+A", "0 + 1*abs((a+b))"},
      {"X+ab", "X", "+", "0 + 1*((a+b))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gene);
    linear_model model;
    model.genes = {{c.gene, {}}};
    if (std::string(c.gene).find('?') != std::string::npos) {
      model.genes[0].constants = {-2.0};
    }
    model.coefficients = {0.0, 1.0};
    // The formula is the intercept, then the slope times the gene's tree, with each node written
    // by the kind it was decoded as. So 'b' in the one-operand set prints as a variable, and X, a
    // one-operand node with no known function, prints as bare parentheses.
    EXPECT_EQ(model_formula(model, 2, c.functions1, c.functions2, letters),
              c.formula);
  }
}

}  // namespace
}  // namespace gepfit
