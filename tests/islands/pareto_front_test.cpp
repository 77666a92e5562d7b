/*
 * Tests the Pareto front built from several islands' by-size lists plus a final chosen model, the
 * shortened front shown in listings, and the step rule underneath. Each model's intercept acts as
 * its name, so a front is compared as its list of names. The cases show how the final model
 * replaces or removes members of its own size and how the shortened front keeps it. front_steps is
 * checked on ties, worse errors, NaN and values below the rounding floor.
 */
#include "islands/internal/pareto_front.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace gepfit {
namespace {

// A stand-in model: its intercept names it.
scored_model model(double name, int size, double error) {
  scored_model m;
  m.model.coefficients = {name};
  // Keeps rsquare consistent with the error, so that the two measures agree.
  m.model.rsquare = 1.0 - error;
  m.error = error;
  m.size = size;
  return m;
}

// An island's list by size from (name, size, error) triples.
std::vector<scored_model> by_size(const std::vector<scored_model>& models,
                                  std::size_t sizes) {
  std::vector<scored_model> list(sizes);
  // The list is indexed by size, and unused sizes stay default-constructed; sizes must stay below
  // the list length, which is 8 in the first test.
  for (const scored_model& m : models) list[m.size] = m;
  return list;
}

std::vector<double> names(const std::vector<scored_model>& front) {
  std::vector<double> out;
  for (const scored_model& m : front) out.push_back(m.model.coefficients[0]);
  return out;
}

TEST(ParetoFrontTest, TheFinalModelStandsForItsSize) {
  const struct Case {
    const char* name;
    std::vector<scored_model> island1, island2;
    scored_model final;
    std::vector<double> expected;
  } cases[] = {
      {"the final model is the size's most accurate",
       {model(1, 1, 0.5), model(2, 3, 0.1)},
       {model(3, 5, 0.01)},
       model(2, 3, 0.1),
       {1, 2, 3}},
      {"another of its size is more accurate",
       {model(1, 1, 0.5), model(2, 3, 0.05)},
       {model(3, 5, 0.01)},
       model(9, 3, 0.1),
       {1, 9, 3}},
      {"a larger model between the two accuracies joins",
       {model(1, 1, 0.5), model(2, 3, 0.05), model(4, 4, 0.08)},
       {model(3, 5, 0.01)},
       model(9, 3, 0.1),
       {1, 9, 4, 3}},
      {"a smaller model beats the final one: no member of its size",
       {model(1, 1, 0.05), model(2, 3, 0.01)},
       {},
       model(9, 3, 0.1),
       {1}},
      {"the final model of a size no island lists",
       {model(1, 1, 0.5)},
       {},
       model(9, 12, 0.1),
       {1, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<scored_model> a = by_size(c.island1, 8);
    const std::vector<scored_model> b = by_size(c.island2, 8);
    // Two islands, so members from both lists merge into one front.
    const std::vector<scored_model> front = pareto_front({&a, &b}, c.final);
    EXPECT_EQ(names(front), c.expected);
  }
}

TEST(ParetoFrontTest, KeepsTheFinalModelWhenItHasToDropMembers) {
  // Twenty members, each a little more accurate than the one before; the
  // final model, in the middle, gains least over its neighbour.
  std::vector<scored_model> models;
  // Errors halve at each size except size 10, which is only 0.999 of size 9's error: 0.5 × 0.5^9 ≈
  // 0.00098 at size 9 and ≈ 0.00098 × 0.999 at size 10.
  double error = 0.5;
  for (int size = 1; size <= 20; ++size) {
    error *= size == 10 ? 0.999 : 0.5;
    models.push_back(model(size, size, error));
  }
  const std::vector<scored_model> list = by_size(models, 21);
  const std::vector<scored_model> whole = pareto_front({&list}, models[9]);
  // The whole front for the final choice, a part of it for a listing.
  ASSERT_EQ(whole.size(), 20u);
  // 9 is the index of the final model, models[9] of size 10, among the twenty inputs.
  const std::vector<scored_model> front = display_front(whole, 9);
  ASSERT_EQ(front.size(), k_front_size);
  EXPECT_EQ(front.front().size, 1);
  EXPECT_EQ(front.back().size, 20);
  int finals = 0;
  for (std::size_t k = 0; k < front.size(); ++k) {
    // The final model must appear exactly once in the shortened front.
    finals += front[k].size == 10;
    if (k > 0) {
      EXPECT_LT(front[k - 1].size, front[k].size);
      EXPECT_LT(front[k].error, front[k - 1].error);
    }
  }
  EXPECT_EQ(finals, 1);
}

}  // namespace
}  // namespace gepfit

namespace gepfit {
namespace {

TEST(FrontStepsTest, KeepsWhatBeatsEverySmallerModel) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct Case {
    const char* name;
    std::vector<double> errors;  // smallest model first
    std::vector<std::size_t> steps;
  } cases[] = {
      {"none", {}, {}},
      {"falling", {0.5, 0.2, 0.1}, {0, 1, 2}},
      {"a tie keeps the smaller", {0.5, 0.5, 0.1}, {0, 2}},
      {"worse is dropped", {0.1, 0.3, 0.05}, {0, 2}},
      {"NaN is never a step", {nan, 0.3, nan}, {1}},
      {"below the rounding floor ties", {1e-30, 1e-31}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A model is a step only if its error is strictly below every smaller model's. Differences
    // below the rounding floor count as ties, so 1e-31 after 1e-30 gives no step.
    EXPECT_EQ(front_steps(c.errors.size(),
                          [&](std::size_t k) { return c.errors[k]; }),
              c.steps);
  }
}

}  // namespace
}  // namespace gepfit
