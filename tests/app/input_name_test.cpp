/*
 * Checks input_name: an input gets its header name when it has one, and otherwise a to z for the
 * first 26 inputs, then x27, x28 and on after them.
 */
#include "app/input_name.h"

#include <gtest/gtest.h>

#include <string>

namespace gepfit {
namespace {

TEST(InputNameTest, HeaderNamesElseLettersThenNumbers) {
  dataset plain;
  plain.nvars = plain.ncols = 30;
  dataset named;
  named.has_header = true;
  // names[0] is the target's, so input k's name is names[k + 1]; the empty one falls back to its
  // letter.
  named.names = {"y", "speed", "", "mass"};
  const struct {
    const dataset& data;
    int k;
    std::string name;
  } cases[] = {
      {plain, 0, "a"},    {plain, 25, "z"},    {plain, 26, "x27"},
      {plain, 29, "x30"}, {named, 0, "speed"}, {named, 1, "b"},
      {named, 2, "mass"}, {named, 3, "d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(input_name(c.data, c.k), c.name);
  }
}

}  // namespace
}  // namespace gepfit
