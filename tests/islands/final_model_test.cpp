// The final model as saved: snapped before the outcome is told and never
// below a target it met, chosen from the whole front, and the outcome that
// of the model saved.
#include "islands/internal/final_model.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "islands/internal/held_out.h"
#include "islands/search.h"
#include "islands/search_checks.h"
#include "kernels/qr_fit.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

using testing::table;

// What x leaves unexplained by a least-squares fit on the columns.
std::vector<double> residual(const std::vector<double>& x,
                             const std::vector<const double*>& columns) {
  const int n = static_cast<int>(x.size());
  const int g = static_cast<int>(columns.size());
  const combination_target target = make_combination_target(x.data(), n);
  qr_fit qr(g, n);
  std::vector<double> c(columns.size() + 1);
  qr.fit(columns.data(), g, target, c.data());
  std::vector<double> r(x);
  for (int i = 0; i < n; ++i) {
    r[i] -= c[0];
    for (int j = 0; j < g; ++j) r[i] -= c[j + 1] * columns[j][i];
  }
  return r;
}

double squares(const std::vector<double>& v) {
  double s = 0.0;
  for (const double e : v) s += e * e;
  return s;
}

// y = a + (1/2 + beta) b + eps w on 300 rows, w orthogonal to 1, a and b:
// its least-squares model leaves 9.95e-6 of the variance, and the simple
// 1/2 in beta's place, a and the intercept fitted again, 1.2 % more:
// within the n^(1/n) = 1.0192 a snap may cost, but past 1e-5.
table near_target(double* coefficient) {
  table t = testing::make_table(2, 300, [](const double*) { return 0.0; });
  const double* a = t.columns[0].data();
  const double* b = t.columns[1].data();
  std::vector<double> w;
  for (int i = 0; i < 300; ++i) w.push_back(std::sin(7.3 * i * i + 0.1 * i));
  w = residual(w, {a, b});
  // The part of b that a and the intercept cannot take over.
  const std::vector<double> own = residual(t.columns[1], {a});
  std::vector<double> law;
  for (int i = 0; i < 300; ++i) law.push_back(a[i] + 0.5 * b[i]);
  const double e0 = 9.95e-6;
  const double spread = squares(residual(law, {}));
  // eps^2 W = e0 TSS / (1 - e0) ... with TSS that of the law and beta.
  const double beta = std::sqrt(0.012 * e0 / (1 - e0) * spread / squares(own));
  for (int i = 0; i < 300; ++i) law[i] += beta * b[i];
  const double eps =
      std::sqrt(e0 / (1 - e0) * squares(residual(law, {})) / squares(w));
  for (int i = 0; i < 300; ++i) t.target[i] = law[i] + eps * w[i];
  *coefficient = 0.5 + beta;
  return t;
}

scored_model fitted(const table& t, const search_options& s) {
  scored_model m;
  m.model.genes = {{"a", {}}, {"b", {}}};
  const double* x[] = {t.columns[0].data(), t.columns[1].data()};
  const combination_target target =
      make_combination_target(t.target.data(), t.nrows());
  qr_fit qr(2, t.nrows());
  m.model.coefficients.resize(3);
  qr.fit(x, 2, target, m.model.coefficients.data());
  m.error = testing::error_of_model(m.model, s, t);
  m.model.rsquare = 1.0 - m.error;
  m.size = 2;
  m.generation = 7;
  return m;
}

TEST(FinalModelTest, ASnapNeverTakesAModelBelowTheTargetItMet) {
  double coefficient = 0.0;
  const table t = near_target(&coefficient);
  search_options s;
  const scored_model found = fitted(t, s);
  ASSERT_NEAR(found.error, 9.95e-6, 1e-10);
  ASSERT_NEAR(found.model.coefficients[2], coefficient, 1e-9);
  for (const double target : {0.99999, 0.999}) {
    SCOPED_TRACE(target);
    s.r2_target = target;
    search_result result;
    result.best = found;
    result.front = {found};
    result.end = search_end::target_reached;
    result.target_generation = 7;
    settle_final_model(result, s, {}, run_rows{t.view()});
    EXPECT_EQ(result.end, search_end::target_reached);
    EXPECT_EQ(result.target_generation, 7);
    EXPECT_GT(result.best.model.rsquare, target);
    const double saved = testing::error_of_model(result.best.model, s, t);
    EXPECT_NEAR(result.best.error, saved, 1e-12 * saved);
    // Below a lower target, 1/2 costs no more than a snap may.
    EXPECT_EQ(result.best.model.coefficients[2] == 0.5, target == 0.999);
  }
}

// A model of `genes`, each one input, its coefficients fitted on `t`.
scored_model fitted_on(const table& t, std::vector<std::string> genes) {
  scored_model m;
  std::vector<const double*> x;
  for (std::string& symbols : genes) {
    x.push_back(t.columns[symbols[0] - 'a'].data());
    m.size += static_cast<int>(symbols.size());
    m.model.genes.push_back({std::move(symbols), {}});
  }
  const int g = static_cast<int>(x.size());
  const combination_target target =
      make_combination_target(t.target.data(), t.nrows());
  qr_fit qr(g, t.nrows());
  m.model.coefficients.resize(g + 1);
  m.error = qr.fit(x.data(), g, target, m.model.coefficients.data());
  m.model.rsquare = 1.0 - m.error;
  return m;
}

// On few rows the final model is chosen on the rows the search left out,
// then fitted on all rows; a noisy fit is no law found.
TEST(FinalModelTest, ChoosesOnRowsLeftOutThenFitsOnAll) {
  table t = testing::make_table(3, 100, [](const double* x) { return 2 * x[0]; });
  for (int i = 0; i < t.nrows(); ++i) t.target[i] += 0.3 * std::sin(7.3 * i * i);
  const table searched = testing::rows_of(t, split_rows(t.nrows(), false));
  const table held = testing::rows_of(t, split_rows(t.nrows(), true));
  const scored_model law = fitted_on(searched, {"a"});
  // Two inputs that say nothing of y fit the rows searched a little better.
  const scored_model noise = fitted_on(searched, {"a", "b", "c"});
  ASSERT_LT(noise.error, law.error);
  const search_options s;
  search_result result;
  result.best = noise;
  result.front = {law, noise};
  result.end = search_end::target_reached;
  const data_columns all = t.view();
  const data_columns left_out = held.view();
  settle_final_model(result, s, {}, run_rows{searched.view(), &left_out, &all});
  EXPECT_EQ(result.best.model.genes.size(), 1u);
  EXPECT_EQ(result.validation_rows, 20);
  EXPECT_EQ(result.validation_rsquare,
            1.0 - score_held_out(law.model, left_out, s).error);
  EXPECT_NE(result.end, search_end::target_reached);
  // Its residuals on all rows are orthogonal to 1 and to a.
  EXPECT_EQ(result.front.size(), 2u);  // the linear model, not chosen, unseen
  const std::vector<double>& c = result.best.model.coefficients;
  double sum = 0.0;
  double along = 0.0;
  double scale = 0.0;
  for (int i = 0; i < t.nrows(); ++i) {
    const double a = t.columns[0][i];
    const double r = t.target[i] - (c[0] + c[1] * a);
    sum += r;
    along += r * a;
    scale += std::fabs(r * a) + std::fabs(r);
  }
  EXPECT_LT(std::fabs(sum) + std::fabs(along), 1e-12 * scale);
  const double error = testing::error_of_model(result.best.model, s, t);
  EXPECT_NEAR(result.best.error, error, 1e-12 * error);
}

// A target linear in more inputs than a front's members use: the linear
// model of every input, fitted on all rows, is chosen over them.
TEST(FinalModelTest, TheLinearModelOfTheInputsStandsBesideTheFront) {
  const int inputs = 8;
  table t = testing::make_table(inputs, 120, [](const double*) { return 0.0; });
  for (int i = 0; i < t.nrows(); ++i) {
    for (int k = 0; k < inputs; ++k) {
      t.columns[k][i] = std::sin(1.7 * (k + 1) * i + k);
      t.target[i] += (1.3719 * k + 0.2113) * t.columns[k][i];
    }
    t.target[i] += 0.1 * std::sin(7.3 * i * i);
  }
  const table searched = testing::rows_of(t, split_rows(t.nrows(), false));
  const table held = testing::rows_of(t, split_rows(t.nrows(), true));
  const scored_model few = fitted_on(searched, {"h", "g"});
  search_options s;
  s.genes = 2;
  search_result result;
  result.best = few;
  result.front = {few};
  const data_columns all = t.view();
  const data_columns left_out = held.view();
  std::atomic<bool> hurry{true};  // no snap: the least-squares numbers
  const stop_request hurried{nullptr, &hurry};
  settle_final_model(result, s, hurried,
                     run_rows{searched.view(), &left_out, &all});
  ASSERT_EQ(result.best.model.genes.size(), static_cast<std::size_t>(inputs));
  ASSERT_EQ(result.front.size(), 2u);
  EXPECT_EQ(result.front[1].model.genes.size(), result.best.model.genes.size());
  // Its residuals on all rows are orthogonal to 1 and to every input.
  const std::vector<double>& c = result.best.model.coefficients;
  std::vector<double> along(inputs + 1, 0.0);
  double scale = 0.0;
  for (int i = 0; i < t.nrows(); ++i) {
    double r = t.target[i] - c[0];
    for (int k = 0; k < inputs; ++k) r -= c[k + 1] * t.columns[k][i];
    along[0] += r;
    for (int k = 0; k < inputs; ++k) along[k + 1] += r * t.columns[k][i];
    scale += std::fabs(r);
  }
  for (const double a : along) EXPECT_LT(std::fabs(a), 1e-12 * scale);
}

// A stand-in member of a front: only its size and error count.
scored_model member(int size, double error, long generation = 0) {
  scored_model m;
  m.model.coefficients = {static_cast<double>(size)};
  m.model.rsquare = 1.0 - error;
  m.error = error;
  m.size = size;
  m.generation = generation;
  return m;
}

TEST(FinalModelTest, ChoosesFromTheWholeFrontThenCutsItForDisplay) {
  // Steps of ten in accuracy up to size 9, then a tenth that gains 1.11
  // for its symbol, the best of all by the criterion over 300 rows, and
  // smaller gains after it; a listing keeps the steps of ten.
  std::vector<scored_model> front;
  for (int size = 1; size <= 9; ++size) {
    front.push_back(member(size, std::pow(10.0, -size)));
  }
  for (int size = 10; size <= 14; ++size) {
    front.push_back(member(size, (0.9 - 0.01 * (size - 10)) * 1e-9));
  }
  std::atomic<bool> hurry{true};  // the numbers as they are
  const search_options s;
  const stop_request hurried{nullptr, &hurry};
  search_result result;
  result.best = front.back();
  result.front = front;
  result.end = search_end::target_reached;
  const table rows =
      testing::make_table(1, 300, [](const double* x) { return x[0]; });
  settle_final_model(result, s, hurried, run_rows{rows.view()});
  EXPECT_EQ(result.best.size, 10);
  EXPECT_EQ(result.last_improvement.size, 14);
  EXPECT_LE(result.front.size(), 10u);
  int finals = 0;
  for (const scored_model& m : result.front) finals += m.size == 10;
  EXPECT_EQ(finals, 1);
}

TEST(FinalModelTest, TheOutcomeIsThatOfTheModelSaved) {
  std::atomic<bool> hurry{true};
  const search_options s;
  const stop_request hurried{nullptr, &hurry};
  const scored_model short_of_it = member(5, 2e-5, 40);
  const scored_model meets = member(9, 5e-6, 60);
  const struct {
    const char* what;
    search_end end;
    std::vector<scored_model> front;
    search_end outcome;
    long target_generation;
  } cases[] = {
      // The front holds a model that meets the target, which no
      // improvement reported.
      {"a member meets it",
       search_end::stagnated,
       {short_of_it, meets},
       search_end::target_reached,
       60},
      {"none does",
       search_end::stagnated,
       {short_of_it},
       search_end::stagnated,
       -1},
      {"an interrupted run stays so",
       search_end::interrupted,
       {short_of_it, meets},
       search_end::interrupted,
       -1},
  };
  const table rows =
      testing::make_table(1, 300, [](const double* x) { return x[0]; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    search_result result;
    result.best = short_of_it;
    result.front = c.front;
    result.end = c.end;
    settle_final_model(result, s, hurried, run_rows{rows.view()});
    EXPECT_EQ(result.end, c.outcome);
    EXPECT_EQ(result.target_generation, c.target_generation);
  }
  // A model of as many numbers as rows passes through every row.
  table three;
  three.terminals = "ab";
  three.columns = {{0.5, 1.5, 2.0}, {1.0, -1.0, 2.5}};
  three.target = {1.0, 4.0, 2.0};
  search_result result;
  result.best = fitted_on(three, {"a", "b"});
  ASSERT_GT(result.best.model.rsquare, s.r2_target);
  result.front = {result.best};
  result.end = search_end::target_reached;
  settle_final_model(result, s, hurried, run_rows{three.view()});
  EXPECT_EQ(result.end, search_end::generation_limit);
}

}  // namespace
}  // namespace gepfit
