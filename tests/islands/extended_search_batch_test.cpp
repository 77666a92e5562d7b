// The island search on data past the batch threshold: it ranks on batches
// of rows with the fast path, and what it reports is scored on every row
// with the exact path, the bits that gepkey and the exported C compute.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "expr/symbol_classes.h"
#include "islands/internal/row_batch.h"
#include "islands/search.h"
#include "islands/search_checks.h"
#include "model/linear_model.h"
#include "support/bits.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

using testing::bits;
using testing::check_run;
using testing::describe;
using testing::recorder;
using testing::small_settings;
using testing::table;

// Four running sums, row i to sum i mod 4, as the fit adds its squares.
double sum_of_squares(const std::vector<double>& r) {
  double s[4] = {0, 0, 0, 0};
  std::size_t i = 0;
  for (; i + 4 <= r.size(); i += 4) {
    for (int k = 0; k < 4; ++k) s[k] += r[i + k] * r[i + k];
  }
  for (; i < r.size(); ++i) s[0] += r[i] * r[i];
  return (s[0] + s[1]) + (s[2] + s[3]);
}

// 1 - R-square of a model evaluated row by row as gepkey predicts, summed
// as the search sums: the bits the search must report.
double exact_error(const linear_model& model,
                   const search_options& s,
                   const table& t) {
  const symbol_classes classes =
      model_classes(static_cast<int>(t.columns.size()), s.functions1.c_str(),
                    s.functions2.c_str());
  const auto trees = build_model_trees(model, classes);
  std::vector<double> residuals;
  for (int r = 0; r < t.nrows(); ++r) {
    residuals.push_back(t.target[r] - eval_linear_model(model, trees,
                                                        t.terminals.c_str(),
                                                        t.row(r).data()));
  }
  const combination_target target =
      make_combination_target(t.target.data(), t.nrows());
  return sum_of_squares(residuals) / target.tss;
}

bool reads_a_function(const linear_model& m) {
  for (const constant_gene& g : m.genes) {
    if (g.symbols.find_first_of("SC^E") != std::string::npos) return true;
  }
  return false;
}

TEST(ExtendedSearchBatchTest, ReportsExactScoresOfEveryRowWhateverTheThreads) {
  // sin and pow, which the fast path computes with other bits than the
  // C library's; rows for no batch (some of them left out of the search)
  // and for batches (too many to leave some out); and the inverse of such
  // a sum, whose models of 1/y are lifted to y.
  for (const int nrows : {300, 2 * k_batch_threshold})
  for (const bool inverse : {false, true}) {
    const table t = testing::make_table(2, nrows, [inverse](const double* r) {
      const double sum = std::sin(r[0]) + std::pow(std::fabs(r[1]), 1.5) +
                         0.01 * std::sin(1e3 * r[0] * r[1]);
      return inverse ? 1.0 / (3.0 + sum) : sum;
    });
    std::string first;
    for (const int threads : {1, 2}) {
      SCOPED_TRACE(std::to_string(nrows) + " rows, " +
                   (inverse ? "1/y, " : "") + std::to_string(threads) +
                   " threads");
      search_options s = small_settings();
      s.max_iter = 24;
      s.npass = 1;
      s.threads = threads;
      recorder r;
      const search_result result = run_search(s, t.view(), r);
      check_run(result, r, s, t);
      int with_functions = 0, lifted = 0;
      std::vector<const scored_model*> models{&result.best};
      for (const scored_model& m : result.front) models.push_back(&m);
      for (const scored_model& m : r.improvements) models.push_back(&m);
      // The final model is fitted again on all rows when some were left
      // out of the search; the rest are scored on the rows searched.
      const table searched = testing::searched_part(t);
      for (const scored_model* m : models) {
        SCOPED_TRACE(describe(*m));
        with_functions += reads_a_function(m->model);
        lifted += m->found_as.has_value();
        const bool on_all = result.validation_rows > 0 &&
                            describe(*m) == describe(result.best);
        EXPECT_EQ(bits(m->error),
                  bits(exact_error(m->model, s, on_all ? t : searched)));
      }
      EXPECT_GT(with_functions, 0);
      if (inverse) {
        EXPECT_GT(lifted, 0);
      }
      const std::string text = describe(result, r);
      if (first.empty()) first = text;
      EXPECT_EQ(text, first);
    }
  }
}

}  // namespace
}  // namespace gepfit
