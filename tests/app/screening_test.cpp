/*
 * Checks screen_variables, which fits the target on each input column alone, prints every column's
 * R-square and, when the best one is strictly above the target, prints that fit with advice and
 * returns a value. make_data builds four-row datasets whose target is 2 * line + 1, so a column
 * equal to line fits with slope 2, intercept 1 and R-square 1. Expected output is compared in full
 * after NaN signs are dropped.
 */
#include "app/screening.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/capture.h"

namespace gepfit {
namespace {

// Columns of four observations; the target is 2 * `line` + 1 exactly.
const std::vector<double> line = {1, 2, 3, 4};
// Against the target 3, 5, 7, 9, the deviations -0.5, 0.5, -0.5, 0.5 and -3, -1, 1, 3 give a cross
// sum of 2, x sum of squares 1 and y sum of squares 20, so R-square = 4 / 20 = 0.2.
const std::vector<double> weak = {0, 1, 0, 1};  // R-square 0.2
// No variance, so its R-square prints as nan and it is never picked.
const std::vector<double> constant = {5, 5, 5, 5};

// nrows comes from line, so every column given must also hold four values.
dataset make_data(const std::vector<std::vector<double>>& columns) {
  dataset data;
  data.nvars = static_cast<int>(columns.size());
  data.nrows = static_cast<int>(line.size());
  for (double x : line) data.target.push_back(2 * x + 1);
  data.columns = columns;
  return data;
}

// The sign of a NaN depends on the processor; "-nan" reads as "nan".
std::string without_nan_sign(std::string text) {
  // The search restarts from the beginning after each erase, because erasing one character shifts
  // every later position.
  for (std::size_t at; (at = text.find("-nan")) != std::string::npos;) {
    text.erase(at, 1);
  }
  return text;
}

// Printed right after the chosen fit, only when screening ends the run.
const char k_advice[] =
    "Increase the R-square target using -e option, or remove the correlated "
    "input variable.\n";

TEST(ScreenVariablesTest, EndsOnlyWhenAVariableBeatsTheTarget) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> columns;
    double r2_target;
    std::string out;
    bool ends;
  } cases[] = {
      {"exact linear relation",
       {line, weak},
       0.95,
       "R-square of each input variable:\n"
       "a: 1.000 b: 0.200 \n"
       "R-square target 0.950 can be met by single-variable regression:\n"
       "target ~ 2.000000*a + (1.000000),\t R-square = 1.000\n" +
           std::string(k_advice),
       true},
      {"greatest wins, a tie keeps the earlier letter",
       {weak, line, line},
       0.1,
       "R-square of each input variable:\n"
       "a: 0.200 b: 1.000 c: 1.000 \n"
       "R-square target 0.100 can be met by single-variable regression:\n"
       "target ~ 2.000000*b + (1.000000),\t R-square = 1.000\n" +
           std::string(k_advice),
       true},
      {"constant column is never chosen",
       {constant, line},
       0.95,
       "R-square of each input variable:\n"
       "a: nan b: 1.000 \n"
       "R-square target 0.950 can be met by single-variable regression:\n"
       "target ~ 2.000000*b + (1.000000),\t R-square = 1.000\n" +
           std::string(k_advice),
       true},
      // The exact fit has R-square 1 exactly: equal to the target.
      {"equal to the target goes on",
       {line, weak},
       1.0,
       "R-square of each input variable:\na: 1.000 b: 0.200 \n",
       false},
      {"below the target goes on",
       {weak, constant},
       0.95,
       "R-square of each input variable:\na: 0.200 b: nan \n",
       false},
  };
  // Only r2_target differs from the defaults, so the outcome depends on the columns and the target
  // alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run_settings settings = default_settings();
    settings.r2_target = c.r2_target;
    testing::captured_stream out;
    EXPECT_EQ(
        screen_variables(settings, make_data(c.columns), out.get()).has_value(),
        c.ends);
    // The whole text must match, including the trailing space after the last listed column.
    EXPECT_EQ(without_nan_sign(out.text()), c.out);
  }
}

// Past z the classic search names an input by its terminal symbol, the
// extended search by its number.
TEST(ScreenVariablesTest, NamesInputsPastZAsEachSearchDoes) {
  // 28 columns, and only the last one is exact: a to z name the first 26. Past z, the classic
  // listing goes on with the ASCII characters after 'z', '{' and '|', and the extended listing
  // goes on with x27 and x28.
  std::vector<std::vector<double>> columns(28, weak);
  columns[27] = line;
  for (const bool extended : {false, true}) {
    SCOPED_TRACE(extended);
    run_settings settings = default_settings();
    settings.extended = extended;
    testing::captured_stream out;
    // The exact column must end the screening in both searches, or there is no chosen fit to look
    // for.
    ASSERT_TRUE(screen_variables(settings, make_data(columns), out.get()));
    const std::string text = out.text();
    const char* listed = extended ? "z: 0.200 x27: 0.200 x28: 1.000 \n"
                                  : "z: 0.200 {: 0.200 |: 1.000 \n";
    const char* best = extended ? "target ~ 2.000000*x28 + (1.000000)"
                                : "target ~ 2.000000*| + (1.000000)";
    EXPECT_NE(text.find(listed), std::string::npos) << text;
    EXPECT_NE(text.find(best), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace gepfit
