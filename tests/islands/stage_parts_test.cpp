#include "islands/internal/stage_parts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace gepfit {
namespace {

// A run of 5 functions of the target: its 12 stages, each taking its share
// of what the stages before it left, use up the whole, the first round a
// quarter of it, the target's long search half of the rest.
TEST(StageShareTest, TheStagesShareTheWholeRun) {
  for (const std::int64_t whole : {std::int64_t{96}, std::int64_t{2000},
                                   std::int64_t{60'000'000'000}}) {
    SCOPED_TRACE(std::to_string(whole));
    constexpr int k_functions = 5;
    std::int64_t left = whole;
    std::int64_t first_round = 0;
    for (int s = 0; s < 2 * (k_functions + 1); ++s) {
      const std::int64_t share = stage_share(s, k_functions, left, whole);
      EXPECT_GE(share, 1);
      EXPECT_LE(share, left);
      if (s <= k_functions) first_round += share;
      if (s == k_functions + 1) {
        EXPECT_GE(share, left / 2);
        EXPECT_LE(share, left - left / 2);
      }
      left -= share;
    }
    EXPECT_EQ(left, 0);
    EXPECT_NEAR(static_cast<double>(first_round),
                static_cast<double>(whole) * k_first_round_share,
                k_functions + 1.0);
  }
}

// A first round takes no more than is left, and a moment at least.
TEST(StageShareTest, AFirstRoundSearchFitsWhatIsLeft) {
  EXPECT_EQ(stage_share(0, 5, 3, 2000), 3);
  EXPECT_EQ(stage_share(2, 5, 100, 4), 1);
}

}  // namespace
}  // namespace gepfit
