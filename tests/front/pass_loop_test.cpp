/*
 * Checks the appending of a fitted variable and the limit on how many variables the pass loop can
 * add. make_data builds a dataset by columns from sines and cosines of the row index. The target
 * is the first column plus a cosine, so the data have a fixed pattern that does not depend on a
 * random seed. One test compares the appended column with a direct evaluation of the same tree,
 * and the other runs whole passes near the variable limit and reads what they print.
 */
#include "front/pass_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "expr/eval.h"
#include "expr/karva.h"
#include "expr/limits.h"
#include "front/append_variable.h"
#include "support/capture.h"

namespace gepfit {
namespace {

using testing::captured_stream;

dataset make_data(int nvars, int nrows) {
  dataset data;
  data.nvars = nvars;
  data.nrows = nrows;
  // ncols counts the target as well as the inputs.
  data.ncols = nvars + 1;
  data.columns.resize(nvars);
  for (int i = 0; i < nrows; ++i) {
    for (int k = 0; k < nvars; ++k) {
      data.columns[k].push_back(std::sin(1.3 * i + k) + k);
    }
    data.target.push_back(data.columns[0][i] + std::cos(2.1 * i));
  }
  return data;
}

TEST(AppendVariableTest, StoresTheScaledFormulaOnEveryRow) {
  dataset data = make_data(3, 12);
  key_record record;
  record.gene = "*+Qabca";
  record.length = 7;
  record.slope = 1.5;
  record.intercept = -0.25;
  // A copy is kept so the test can show that the existing columns and the target are left
  // untouched.
  const dataset before = data;
  append_variable(data, record, "ACDELQRS", "+*-/^");

  EXPECT_EQ(data.nvars, 4);
  ASSERT_EQ(data.columns.size(), 4u);
  EXPECT_EQ(std::vector<std::vector<double>>(data.columns.begin(),
                                             data.columns.begin() + 3),
            before.columns);
  EXPECT_EQ(data.target, before.target);
  // The tree is rebuilt from the same gene over the three original terminals to get the expected
  // values independently.
  const et_ptr tree =
      build_et("*+Qabca", 7, "abc", "ACDELQRS", "+*-/^", nullptr);
  ASSERT_EQ(data.columns[3].size(), 12u);
  for (int i = 0; i < data.nrows; ++i) {
    SCOPED_TRACE(i);
    const double row[] = {before.columns[0][i], before.columns[1][i],
                          before.columns[2][i]};
    // Each new value is the slope times the formula's value plus the intercept: 1.5 * f(row) -
    // 0.25. An exact comparison is used, so append_variable must compute it the same way.
    const double expected = 1.5 * eval_etnode(tree.get(), "abc", row) + -0.25;
    EXPECT_EQ(data.columns[3][i], expected);
  }
}

TEST(PassLoopTest, StopsBeforeTheFiftiethVariable) {
  // Functions the evaluator does not know make every expression but a lone
  // terminal constant, so each pass picks a variable and appends it.
  dataset data = make_data(k_max_variables - 2, 30);
  run_settings s;
  s.functions1 = "B";
  s.functions2 = "Z";
  s.npass = 5;
  s.r2_target = 1.0;
  s.max_iter = 2;
  s.popsize = 40;
  s.verbose = 0;
  captured_stream out;
  run_passes(s, data, out.get());
  const std::string text = out.text();
  EXPECT_EQ(data.nvars, k_max_variables);
  EXPECT_NE(text.find("Round 1: new variable"), std::string::npos) << text;
  EXPECT_NE(text.find("Cannot append more than 49 variables. Quit at round "
                      "2.\n"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace gepfit
