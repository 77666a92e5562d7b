// The rows left out of the search on few rows, and a model's score on them.
#include "islands/internal/held_out.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/fixtures.h"

namespace gepfit {
namespace {

// rows / k_held_out_every rounds down, so a last step too short to reach the next held row holds
// out no row.
TEST(HeldOutTest, SplitsEveryRowIntoOneSideSpreadOverTheFile) {
  for (const int rows : {20, 21, 24, 99, 10000}) {
    SCOPED_TRACE(rows);
    const std::vector<int> held = split_rows(rows, true);
    const std::vector<int> searched = split_rows(rows, false);
    EXPECT_EQ(held.size(), static_cast<std::size_t>(rows / k_held_out_every));
    // Counting each index from both lists and comparing with all ones shows that the two sides
    // share no row and together cover 0 to rows - 1. A repeated row would leave a 2 and a missing
    // one a 0.
    std::vector<int> seen(rows, 0);
    for (const int i : held) ++seen[i];
    for (const int i : searched) ++seen[i];
    EXPECT_EQ(seen, std::vector<int>(rows, 1));
    // No stretch of the file is left out whole.
    for (std::size_t k = 1; k < held.size(); ++k) {
      EXPECT_EQ(held[k] - held[k - 1], k_held_out_every);
    }
  }
  // Both bounds are inclusive: rows are held out from exactly k_held_out_min_rows up to and
  // including k_held_out_max_rows.
  EXPECT_FALSE(holds_out_rows(k_held_out_min_rows - 1));
  EXPECT_TRUE(holds_out_rows(k_held_out_min_rows));
  EXPECT_TRUE(holds_out_rows(k_held_out_max_rows));
  EXPECT_FALSE(holds_out_rows(k_held_out_max_rows + 1));
}

TEST(HeldOutTest, ScoresAModelAsItsCoefficientsStand) {
  // y = 2a + 1 on rows where a spans [-2, 3).
  const testing::table t = testing::make_table(
      2, 40, [](const double* x) { return 2.0 * x[0] + 1.0; });
  const search_options s;
  // tss is the target's sum of squares about its mean, and the expected errors are residual sums
  // of squares over it. The rows' mean gives residuals whose squares sum to tss, so its error is
  // 1. A shift of 0.5 gives 0.25 on each row, so its error is 0.25 * nrows / tss.
  double tss = 0.0;
  double mean = 0.0;
  for (const double y : t.target) mean += y / t.nrows();
  for (const double y : t.target) tss += (y - mean) * (y - mean);
  const struct {
    const char* what;
    linear_model model;
    double error;
  } cases[] = {
      {"the law", {{{"a", {}}}, {1.0, 2.0}}, 0.0},
      {"the rows' mean", {{}, {mean}}, 1.0},
      {"the law shifted by 0.5", {{{"a", {}}}, {1.5, 2.0}},
       0.25 * t.nrows() / tss},
      {"a prediction that overflows", {{{"a", {}}}, {1.0, 1e308}}, INFINITY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const validation_score score = score_held_out(c.model, t.view(), s);
    // An infinite error is matched exactly, since EXPECT_NEAR would take inf - inf as NaN and
    // fail.
    if (std::isfinite(c.error)) {
      EXPECT_NEAR(score.error, c.error, 1e-12);
      EXPECT_GE(score.spread, 0.0);
    } else {
      EXPECT_EQ(score.error, c.error);
    }
  }
  // A constant target tells no model apart.
  const testing::table flat =
      testing::make_table(1, 30, [](const double*) { return 4.0; });
  // Every target is 4.0, so tss is zero, and the test expects the score to come out as infinity.
  EXPECT_EQ(score_held_out({{}, {4.0}}, flat.view(), s).error, INFINITY);
}

}  // namespace
}  // namespace gepfit
