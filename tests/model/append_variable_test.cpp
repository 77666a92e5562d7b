/*
 * Tests the functions that add a computed column to a dataset: append_variable for one scaled
 * gene, apply_records for a chain of such genes and append_linear_model for the model of an
 * extended search. Each test builds smooth data, appends, and compares the new column row by row
 * with a formula worked out from the earlier columns. expect_column handles rows that should be
 * NaN.
 */
#include "model/append_variable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "expr/eval.h"
#include "expr/karva.h"
#include "support/capture.h"
#include "support/smooth_data.h"

namespace gepfit {
namespace {

dataset make_data(int nvars, int nrows) {
  return testing::smooth_data(nvars, nrows);
}

scaled_gene make_record(const std::string& gene,
                        double slope,
                        double intercept) {
  scaled_gene record;
  record.gene = gene;
  // The length is the gene's full size, so the whole text is read as the gene.
  record.length = static_cast<int>(gene.size());
  record.slope = slope;
  record.intercept = intercept;
  return record;
}

TEST(AppendVariableTest, StoresTheScaledFormulaOnEveryRow) {
  dataset data = make_data(3, 12);
  const dataset before = data;
  // The new column should be 1.5 times the gene's value plus -0.25, with "abc" naming the three
  // input columns.
  append_variable(data, make_record("*+Qabca", 1.5, -0.25), "ACDELQRS",
                  "+*-/^");

  EXPECT_EQ(data.nvars, 4);
  ASSERT_EQ(data.columns.size(), 4u);
  // Only a fourth column is added: the first three columns and the target stay as they were, and
  // nvars goes from 3 to 4.
  EXPECT_EQ(std::vector<std::vector<double>>(data.columns.begin(),
                                             data.columns.begin() + 3),
            before.columns);
  EXPECT_EQ(data.target, before.target);
  // The expected values come from a separately built tree of the same 7 symbols, evaluated on each
  // row.
  const et_ptr tree =
      build_et("*+Qabca", 7, "abc", "ACDELQRS", "+*-/^", nullptr);
  ASSERT_EQ(data.columns[3].size(), 12u);
  for (int i = 0; i < data.nrows; ++i) {
    SCOPED_TRACE(i);
    const double row[] = {before.columns[0][i], before.columns[1][i],
                          before.columns[2][i]};
    const double expected = 1.5 * eval_etnode(tree.get(), "abc", row) + -0.25;
    EXPECT_EQ(data.columns[3][i], expected);
  }
}

// What the new column holds on row i, from the columns before it.
using column_formula = std::function<double(const dataset&, int)>;

// Column k holds the formula's value on every row, NaN where it is NaN.
void expect_column(const dataset& data, int k, const column_formula& formula) {
  for (int i = 0; i < data.nrows; ++i) {
    const double expected = formula(data, i);
    // NaN never equals itself, so an expected NaN is checked with isnan instead of EXPECT_EQ.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(data.columns[k][i])) << "row " << i;
    } else {
      EXPECT_EQ(data.columns[k][i], expected) << "row " << i;
    }
  }
}

TEST(AppendVariableTest, ReadsItsInputsAndZeroForItsOwnPlace) {
  const double nan = std::nan("");
  struct Case {
    const char* name;
    std::string gene;
    column_formula expected;
  } cases[] = {
      {"sum of two inputs", "+ac",
       [](const dataset& d, int i) {
         return 2.0 * (d.columns[0][i] + d.columns[2][i]) + 1.0;
       }},
      {"its own letter reads 0.0", "+ad",
       [](const dataset& d, int i) { return 2.0 * d.columns[0][i] + 1.0; }},
      {"a gene without a tree gives NaN", "+a",
       [nan](const dataset&, int) { return nan; }},
  };
  // With slope 2 and intercept 1, "+ac" gives 2(a + c) + 1. In "+ad" the letter d names the column
  // being appended and reads as 0.0, giving 2a + 1. "+a" lacks the second operand of '+', so every
  // row is NaN.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dataset data = make_data(3, 5);
    testing::capture_stdout([&] {
      append_variable(data, make_record(c.gene, 2.0, 1.0), "Q", "+");
    });
    ASSERT_EQ(data.columns.size(), 4u);
    expect_column(data, 3, c.expected);
  }
}

// Each record reads the variables before it, those appended included.
TEST(ApplyRecordsTest, ChainsTheRecordsInOrder) {
  dataset data = make_data(2, 6);
  const dataset before = data;
  apply_records(data,
                {make_record("+ab", 2.0, 0.0), make_record("*cc", 1.0, -1.0)},
                "Q", "+*");
  EXPECT_EQ(data.nvars, 4);
  ASSERT_EQ(data.columns.size(), 4u);
  for (int i = 0; i < data.nrows; ++i) {
    SCOPED_TRACE(i);
    // The second record "*cc" reads c, the column the first record appended. On a row with a = 1
    // and b = 2, c = 2 * (1 + 2) = 6 and d = 6 * 6 - 1 = 35.
    const double c = 2.0 * (before.columns[0][i] + before.columns[1][i]) + 0.0;
    EXPECT_EQ(data.columns[2][i], c);
    EXPECT_EQ(data.columns[3][i], 1.0 * (c * c) + -1.0);
  }
}

// The model of an extended search reads the inputs alone, however many
// variables the data holds.
TEST(AppendLinearModelTest, ComputesTheModelOverTheInputs) {
  const double nan = std::nan("");
  struct Case {
    const char* name;
    linear_model model;
    column_formula expected;
  } cases[] = {
      {"genes with constants",
       {{{"*a?", {3.0}}, {"S-?b", {-0.5}}}, {1.5, -2.0, 0.25}},
       [](const dataset& d, int i) {
         // In Karva order, "S-?b" reads as sin(? - b) with ? = -0.5, and the first coefficient,
         // 1.5, stands alone as the constant term.
         return 1.5 + -2.0 * (d.columns[0][i] * 3.0) +
                0.25 * std::sin(-0.5 - d.columns[1][i]);
       }},
      {"no gene", {{}, {0.75}}, [](const dataset&, int) { return 0.75; }},
      {"a gene without a tree gives NaN",
       {{{"+a", {}}}, {1.0, 1.0}},
       [nan](const dataset&, int) { return nan; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dataset data = make_data(3, 5);
    // 2 is the count of inputs. The model reads columns 0 and 1 only, although the data holds
    // three variables, and the result still lands at index 3.
    append_linear_model(data, c.model, 2, "S", "+*-");
    EXPECT_EQ(data.nvars, 4);
    ASSERT_EQ(data.columns.size(), 4u);
    expect_column(data, 3, c.expected);
  }
}

}  // namespace
}  // namespace gepfit
