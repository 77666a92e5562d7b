/*
 * Checks that search settings the search cannot run are refused with std::invalid_argument, while
 * the defaults and a run with no constants are accepted. Each case starts from fresh small
 * settings and changes one thing. A refused case must be refused twice: by the standalone check,
 * and by extended_search on its own.
 */
#include "islands/search_settings_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "islands/search_checks.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

TEST(SearchSettingsCheckTest, RefusesWhatTheSearchCannotRun) {
  const testing::table t =
      testing::make_table(2, 20, [](const double* r) { return r[0] + r[1]; });
  const struct Case {
    const char* name;
    std::function<void(search_settings&)> change;
    bool refused;
  } cases[] = {
      {"the defaults", [](search_settings&) {}, false},
      {"no constants", [](search_settings& s) { s.constants = 0; }, false},
      {"no gene", [](search_settings& s) { s.genes = 0; }, true},
      {"too many genes", [](search_settings& s) { s.genes = 17; }, true},
      {"no head", [](search_settings& s) { s.head = 0; }, true},
      {"no island", [](search_settings& s) { s.islands = 0; }, true},
      {"no chromosome", [](search_settings& s) { s.popsize = 0; }, true},
      {"constants past a byte", [](search_settings& s) { s.constants = 257; },
       true},
      {"the constant symbol as a function, no constants",
       [](search_settings& s) {
         // The case names treat '?' as the constant symbol; it is refused as a function even when
         // constants are off.
         s.constants = 0;
         s.functions2 = "+?";
       },
       true},
      {"the constant symbol as a function",
       [](search_settings& s) { s.functions1 = "S?"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    search_settings s = testing::small_settings();
    c.change(s);
    if (c.refused) {
      EXPECT_THROW(check_search_settings(s, t.view()), std::invalid_argument);
      // extended_search has to refuse these settings itself, without relying on a caller to have
      // run the check.
      testing::recorder r;
      EXPECT_THROW(extended_search(s, t.view(), r), std::invalid_argument);
    } else {
      EXPECT_NO_THROW(check_search_settings(s, t.view()));
    }
  }
}

}  // namespace
}  // namespace gepfit
