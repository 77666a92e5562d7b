// Which models the final choice trusts near the data: a pole, an overflow
// or a blow-up inside the widened box of the inputs fails, a pole outside
// it does not.
#include "islands/internal/bounded_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "expr/limits.h"

namespace gepfit {
namespace {

TEST(BoundedModelTest, APoleOrABlowUpNearTheDataFails) {
  // x from 1 to 50, never 0; s from -2 to 3, both signs; t from 0 to 1.
  const std::vector<double> x{1, 20, 50}, s{-2, 0.5, 3}, t{0, 0.5, 1};
  const std::vector<double> y{-2, 10, 150};
  const double* columns[] = {x.data(), s.data(), t.data()};
  const data_columns data{"abc", columns, y.data(), 3, 3};
  const std::vector<value_range> box = widened_box(data);
  EXPECT_EQ(box[0].lo, 0.5);  // half of 1, not 1 - 24.5: x stays positive
  EXPECT_EQ(box[1].lo, -4.5);
  EXPECT_EQ(box[2].lo, -0.5);  // t takes 0, so it may cross it
  const struct Case {
    const char* what;
    constant_gene gene;
    bool bounded;
  } cases[] = {
      {"x*s", {"*ab", {}}, true},
      {"1/x: its pole lies outside", {"/?a", {1.0}}, true},
      {"x^s: 74.5^4.5, far beyond the target", {"^ab", {}}, false},
      {"x^t", {"^ac", {}}, true},
      {"1/s: a pole in the data", {"/?b", {1.0}}, false},
      {"exp(x/s)", {"E/ab", {}}, false},
      {"log(t): t meets 0", {"Lc", {}}, false},
      {"x^x: finite but far beyond the target", {"^aa", {}}, false},
      {"exp(x): overflows nowhere, 10^32 all the same", {"Ea", {}}, false},
      {"sqrt(x)*s", {"*Qab", {}}, true},
  };
  const symbol_classes classes =
      model_classes(3, k_default_functions1, k_default_functions2);
  for (const Case& c : cases) {
    const linear_model model{{c.gene}, {0.0, 1.0}};
    EXPECT_EQ(bounded_over(model, classes, box, target_range(data)),
              c.bounded)
        << c.what;
  }
}

}  // namespace
}  // namespace gepfit
