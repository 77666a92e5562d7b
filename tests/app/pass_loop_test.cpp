#include "app/pass_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "expr/limits.h"
#include "support/capture.h"
#include "support/smooth_data.h"

namespace gepfit {
namespace {

using testing::captured_stream;

dataset make_data(int nvars, int nrows) {
  return testing::smooth_data(nvars, nrows);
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
  run_view quiet;
  run_passes(s, data, out.get(), quiet);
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
