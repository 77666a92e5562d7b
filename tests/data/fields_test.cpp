/*
 * Tests the field splitters and is_number: split_fields treats any run of delimiters as one break,
 * while split_strict_fields collapses padding but lets each comma or semicolon end a field, and
 * is_number accepts only text that is a number from its first character to its last.
 */
#include "data/fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gepfit {
namespace {

// A newline is no delimiter here: it stays on the last field, or stands alone as a field after a
// trailing space.
TEST(SplitFieldsTest, RunsOfDelimitersSeparate) {
  const struct {
    const char* line;
    std::vector<std::string> fields;
  } cases[] = {
      {"1,2;3\t4 5", {"1", "2", "3", "4", "5"}},
      {" ,;1,,;;2", {"1", "2"}},
      {"1 2\n", {"1", "2\n"}},
      {"1 2 \n", {"1", "2", "\n"}},
      {" \t,;", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.line)));
    EXPECT_EQ(split_fields(c.line, k_field_delimiters), c.fields);
  }
}

// Padding collapses, but each comma or semicolon ends a field, so that an
// empty field keeps its place and the fields after it keep their columns.
TEST(SplitStrictFieldsTest, EmptyFieldsKeepTheirPlace) {
  // One comma or semicolon just before the line's end adds no field, but a second one adds an
  // empty field, and the final newline is dropped.
  const struct {
    const char* line;
    std::vector<std::string> fields;
  } cases[] = {
      {"1,2;3\t4 5\n", {"1", "2", "3", "4", "5"}},
      {"0.1,2,,3,4", {"0.1", "2", "", "3", "4"}},
      {"1 , 2 ;\t3", {"1", "2", "3"}},
      {"1, ,2", {"1", "", "2"}},
      {",1,2\n", {"", "1", "2"}},
      {"  ;1", {"", "1"}},
      {"1,2,\n", {"1", "2"}},
      {"1,2, \n", {"1", "2"}},
      {"1,2,,\n", {"1", "2", ""}},
      {"  1   2  \n", {"1", "2"}},
      {"NA,x y", {"NA", "x", "y"}},
      {" \t,;\n", {}},
      {"\n", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.line)));
    EXPECT_EQ(split_strict_fields(c.line, k_field_delimiters), c.fields);
  }
}

TEST(IsNumberTest, WholeTextMustBeANumber) {
  const struct {
    const char* text;
    bool number;
  } cases[] = {{"2.5", true}, {"-1e3", true}, {"2.5\n", false}, {" 2.5", false},
               {"x1", false}, {"", false},    {nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(none)");
    EXPECT_EQ(is_number(c.text), c.number);
  }
}

}  // namespace
}  // namespace gepfit
