/*
 * Checks which settings and which data the search refuses. Each case changes small_settings in one
 * way. A refused case must fail validate with a reason and make run_search throw
 * std::invalid_argument. An accepted case must pass validate and leave the reason empty. Pairs of
 * cases, the highest allowed value and then one past it, pin the top of each range exactly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "expr/limits.h"
#include "islands/search.h"
#include "islands/search_checks.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

TEST(SearchOptionsTest, RefusesWhatTheSearchCannotRun) {
  // Two inputs, twenty rows and an exact sum as target make valid data, so any refusal below comes
  // from the settings alone.
  const testing::table t =
      testing::make_table(2, 20, [](const double* r) { return r[0] + r[1]; });
  // Each case names itself for SCOPED_TRACE, changes one or two settings on top of small_settings,
  // and says whether the search must refuse the result.
  const struct Case {
    const char* name;
    std::function<void(search_options&)> change;
    bool refused;
  } cases[] = {
      {"the defaults", [](search_options&) {}, false},
      {"no constants", [](search_options& s) { s.constants = 0; }, false},
      {"no gene", [](search_options& s) { s.genes = 0; }, true},
      {"too many genes", [](search_options& s) { s.genes = 17; }, true},
      {"no head", [](search_options& s) { s.head = 0; }, true},
      {"no island", [](search_options& s) { s.islands = 0; }, true},
      {"no chromosome", [](search_options& s) { s.popsize = 0; }, true},
      {"constants past a byte", [](search_options& s) { s.constants = 257; },
       true},
      {"the most constants",
       [](search_options& s) { s.constants = k_constants_range.high; }, false},
      {"past the most constants",
       [](search_options& s) { s.constants = k_constants_range.high + 1; },
       true},
      {"the most islands",
       [](search_options& s) { s.islands = k_islands_range.high; }, false},
      {"past the most islands",
       [](search_options& s) { s.islands = k_islands_range.high + 1; }, true},
      {"the most genes",
       [](search_options& s) { s.genes = k_genes_range.high; }, false},
      {"negative tuning steps", [](search_options& s) { s.tune_steps = -1; },
       true},
      {"past the most tuning steps",
       [](search_options& s) { s.tune_steps = k_tune_steps_range.high + 1; },
       true},
      {"the constant symbol as a function, no constants",
       [](search_options& s) {
         // Both changes together: the constant symbol as a two-operand function with no constants
         // to read; the next case shows that the symbol as a function is refused even with
         // constants as small_settings leaves them.
         s.constants = 0;
         s.functions2 = "+?";
       },
       true},
      {"the constant symbol as a function",
       [](search_options& s) { s.functions1 = "S?"; }, true},
      {"the longest head", [](search_options& s) { s.head = k_max_head; },
       false},
      {"past the longest head",
       [](search_options& s) { s.head = k_max_head + 1; }, true},
      {"one chromosome", [](search_options& s) { s.popsize = 1; }, true},
      {"no migration interval",
       [](search_options& s) { s.migration_interval = 0; }, true},
      {"no tournament", [](search_options& s) { s.tournament = 0; }, true},
      {"negative patience", [](search_options& s) { s.patience = -1; }, true},
      {"negative polish", [](search_options& s) { s.polish = -1; }, true},
      {"negative restarts", [](search_options& s) { s.restart_after = -1; },
       true},
      {"negative tuning count", [](search_options& s) { s.tune_count = -1; },
       true},
      {"NaN parsimony", [](search_options& s) { s.parsimony = std::nan(""); },
       true},
      {"a rate over 1", [](search_options& s) { s.rates.one_point = 1.5; },
       true},
      {"a negative rate",
       [](search_options& s) { s.rates.constant_mutation = -0.1; }, true},
      {"a NaN target", [](search_options& s) { s.r2_target = std::nan(""); },
       true},
      {"no thread", [](search_options& s) { s.threads = 0; }, true},
      {"negative passes", [](search_options& s) { s.npass = -1; }, true},
      {"past the most functions of the target",
       [](search_options& s) { s.transforms = k_transforms_range.high + 1; },
       true},
      {"a negative time limit",
       [](search_options& s) { s.time_limit = std::chrono::seconds(-1); },
       true},
      {"more than a year",
       [](search_options& s) { s.time_limit = std::chrono::hours(24 * 400); },
       true},
      {"a year",
       [](search_options& s) { s.time_limit = std::chrono::hours(24 * 365); },
       false},
      {"a year and a nanosecond",
       [](search_options& s) {
         // Refused, while exactly 365 days is accepted: the year bound is inclusive and is
         // compared to the nanosecond.
         s.time_limit =
             std::chrono::hours(24 * 365) + std::chrono::nanoseconds(1);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts again from small_settings, so no change carries over from the case before.
    search_options s = testing::small_settings();
    c.change(s);
    if (c.refused) {
      std::string why;
      // A refusal must come with its reason in why, which the test requires only to be non-empty.
      EXPECT_FALSE(s.validate(&why));
      EXPECT_FALSE(why.empty());
      testing::recorder r;
      // run_search must refuse the same settings itself by throwing, not only report them through
      // validate.
      EXPECT_THROW(run_search(s, t.view(), r), std::invalid_argument);
    } else {
      // Seeded with text so that the check below proves validate clears why on success rather than
      // leaving it untouched.
      std::string why = "stale";
      EXPECT_TRUE(s.validate(&why));
      EXPECT_EQ(why, "");
    }
  }
}

}  // namespace
}  // namespace gepfit

namespace gepfit {
namespace {

TEST(SearchOptionsTest, RefusesDataWithoutInputOrRow) {
  const testing::table t =
      testing::make_table(2, 20, [](const double* r) { return r[0] + r[1]; });
  // Copies of a valid view with one count set to zero; the columns stay as they were, so only the
  // counts can decide the refusal.
  data_columns no_row = t.view();
  no_row.nrows = 0;
  data_columns no_input = t.view();
  no_input.nvars = 0;
  for (const data_columns& data : {no_row, no_input}) {
    testing::recorder r;
    // Settings from small_settings pass validate, so the throw here comes from the data alone.
    EXPECT_THROW(run_search(testing::small_settings(), data, r),
                 std::invalid_argument);
  }
}

}  // namespace
}  // namespace gepfit
