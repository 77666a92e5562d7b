#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "islands/search.h"
#include "islands/search_checks.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

TEST(SearchOptionsTest, RefusesWhatTheSearchCannotRun) {
  const testing::table t =
      testing::make_table(2, 20, [](const double* r) { return r[0] + r[1]; });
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
         s.constants = 0;
         s.functions2 = "+?";
       },
       true},
      {"the constant symbol as a function",
       [](search_options& s) { s.functions1 = "S?"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    search_options s = testing::small_settings();
    c.change(s);
    if (c.refused) {
      std::string why;
      EXPECT_FALSE(s.validate(&why));
      EXPECT_FALSE(why.empty());
      testing::recorder r;
      EXPECT_THROW(run_search(s, t.view(), r), std::invalid_argument);
    } else {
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
  data_columns no_row = t.view();
  no_row.nrows = 0;
  data_columns no_input = t.view();
  no_input.nvars = 0;
  for (const data_columns& data : {no_row, no_input}) {
    testing::recorder r;
    EXPECT_THROW(run_search(testing::small_settings(), data, r),
                 std::invalid_argument);
  }
}

}  // namespace
}  // namespace gepfit
