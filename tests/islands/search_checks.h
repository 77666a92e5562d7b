#ifndef GEPFIT_TESTS_EVOLVE_SEARCH_CHECKS_H_
#define GEPFIT_TESTS_EVOLVE_SEARCH_CHECKS_H_

// What the extended search's tests record of a run and check of every run.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "expr/symbol_classes.h"
#include "islands/internal/constant_snap.h"
#include "islands/internal/final_choice.h"
#include "islands/internal/held_out.h"
#include "islands/internal/multigene_eval.h"
#include "islands/search.h"
#include "kernels/least_squares.h"
#include "model/linear_model.h"
#include "model/target_function.h"
#include "support/fixtures.h"
#include "support/random_genes.h"

namespace gepfit::testing {

// Records what the search reports.
class recorder : public search_reporter {
 public:
  void improved(const scored_model& m) override { improvements.push_back(m); }
  void progressed(long generation,
                  const std::vector<double>& island_best) override {
    progress.emplace_back(generation, island_best);
  }

  std::vector<scored_model> improvements;
  std::vector<std::pair<long, std::vector<double>>> progress;
};

// A found model in full: its every number exactly.
inline std::string describe(const scored_model& m) {
  std::string text = "generation " + std::to_string(m.generation) + ", size " +
                     std::to_string(m.size) + ", R-square " +
                     exact_text(m.model.rsquare) + ":";
  for (double c : m.model.coefficients) text += " " + exact_text(c);
  for (const constant_gene& gene : m.model.genes) {
    text += " [" + gene.symbols;
    for (double c : gene.constants) text += " " + exact_text(c);
    text += "]";
  }
  if (m.found_as) {
    text += " found as a law of " +
            target_function_text(*m.found_as, "y", [](int k) {
              return std::string(1, static_cast<char>('a' + k));
            });
  }
  return text;
}

// Everything a run gives and reports, as text.
inline std::string describe(const search_result& result, const recorder& r) {
  std::string text = "end " + std::to_string(static_cast<int>(result.end)) +
                     ", generations " + std::to_string(result.generations) +
                     "\nbest " + describe(result.best) + "\nfront:";
  for (const scored_model& m : result.front) text += "\n  " + describe(m);
  text += "\nimprovements:";
  for (const scored_model& m : r.improvements) text += "\n  " + describe(m);
  text += "\nprogress:";
  for (const auto& [generation, bests] : r.progress) {
    text += "\n  " + std::to_string(generation);
    for (double b : bests) text += " " + std::to_string(bits(b));
  }
  return text;
}

// 1 - R-square as the front ranks models.
inline double error_of(const scored_model& m) { return floored_error(m.error); }

// The error (1 - R-square) of a model evaluated row by row at the
// expression level.
inline double error_of_model(const linear_model& model,
                             const search_options& s,
                             const table& t) {
  const symbol_classes classes =
      model_classes(static_cast<int>(t.columns.size()), s.functions1.c_str(),
                    s.functions2.c_str());
  const auto trees = build_model_trees(model, classes);
  EXPECT_EQ(trees.size(), model.genes.size());
  const combination_target target =
      make_combination_target(t.target.data(), t.nrows());
  double rss = 0.0;
  for (int r = 0; r < t.nrows(); ++r) {
    const double value =
        eval_linear_model(model, trees, t.terminals.c_str(), t.row(r).data());
    const double e = t.target[r] - value;
    rss += e * e;
  }
  return rss / target.tss;
}

// An R-square as the console prints it, to 15 decimals.
inline long long printed(double rsquare) {
  return std::llround(rsquare * 1e15);
}

// The rows of `t` that the search sees: all but those it leaves out.
inline table searched_part(const table& t) {
  return holds_out_rows(t.nrows()) ? rows_of(t, split_rows(t.nrows(), false))
                                   : t;
}

// What every run must give: improvements whose keys strictly fall, each
// smaller than the one before or of a higher printed R-square, the last
// of them the best; the generation of the first that beat the target as
// the target's, and the end telling whether the final model meets it (on
// the rows left out of the search too); a front of at most ten models as
// saved, smallest first, each more accurate than the one before, the last
// at least as accurate as the best as saved (its numbers snapped), that
// model itself where one is of its size; and every model's size and
// R-square its own, on the rows searched, the final model's on all rows
// when some were left out (see k_held_out_every), and its coefficients
// then fitted on all of them.
inline void check_run(const search_result& result,
                      const recorder& r,
                      const search_options& s,
                      const table& t) {
  const bool held_out = holds_out_rows(t.nrows());
  const table searched = searched_part(t);
  EXPECT_EQ(result.validation_rows,
            held_out ? t.nrows() - searched.nrows() : 0);
  ASSERT_FALSE(r.improvements.empty());
  for (std::size_t k = 1; k < r.improvements.size(); ++k) {
    const scored_model& before = r.improvements[k - 1];
    const scored_model& after = r.improvements[k];
    EXPECT_LT(selection_key(after.error, after.size, s.parsimony),
              selection_key(before.error, before.size, s.parsimony))
        << "improvement " << k;
    EXPECT_LE(before.generation, after.generation) << "improvement " << k;
    EXPECT_TRUE(after.size < before.size ||
                printed(after.model.rsquare) > printed(before.model.rsquare))
        << "improvement " << k << " shows nothing better: " << describe(before)
        << " then " << describe(after);
  }
  EXPECT_EQ(describe(r.improvements.back()), describe(result.last_improvement));
  long reached_at = -1;
  for (const scored_model& m : r.improvements) {
    if (m.model.rsquare > s.r2_target) {
      reached_at = m.generation;
      break;
    }
  }
  const bool meets =
      result.best.model.rsquare > s.r2_target &&
      (!held_out || result.validation_rsquare > s.r2_target);
  if (reached_at >= 0 && !held_out) {
    EXPECT_TRUE(meets) << "a snap lost the target";
  }
  EXPECT_EQ(result.target_generation, !meets ? -1
                                      : reached_at >= 0
                                          ? reached_at
                                          : result.best.generation);
  if (result.end != search_end::interrupted) {
    EXPECT_EQ(result.end == search_end::target_reached, meets);
  }

  ASSERT_FALSE(result.front.empty());
  EXPECT_LE(result.front.size(), 10u);
  // The final model fitted again on all rows is no step of the front.
  const auto refitted = [&](const scored_model& m) {
    return held_out && m.size == result.best.size;
  };
  for (std::size_t k = 1; k < result.front.size(); ++k) {
    EXPECT_LT(result.front[k - 1].size, result.front[k].size) << "member " << k;
    if (refitted(result.front[k]) || refitted(result.front[k - 1])) continue;
    EXPECT_LT(error_of(result.front[k]), error_of(result.front[k - 1]))
        << "member " << k;
  }
  scored_model saved = result.last_improvement;
  snap_constants(saved, searched.view(), s);
  if (!refitted(result.front.back())) {
    EXPECT_LE(error_of(result.front.back()), error_of(saved));
  }
  for (const scored_model& m : result.front) {
    if (m.size == saved.size && !refitted(m)) {
      EXPECT_EQ(describe(m), describe(saved))
          << "front member of size " << m.size;
    }
  }
  int finals = 0;
  for (const scored_model& m : result.front) {
    finals += describe(m) == describe(result.best);
  }
  EXPECT_EQ(finals, 1) << "the final model stands on the front";
  // Without rows left out, and with no member that blows up near the
  // data, the final model is the member of the least criterion of those
  // beating the target, when one does, else of all.
  const bool met = result.last_improvement.model.rsquare > s.r2_target;
  const scored_model* least = nullptr;
  for (const scored_model& m : result.front) {
    if (met && !(m.model.rsquare > s.r2_target)) continue;
    if (least == nullptr ||
        information_criterion(m.error, m.size, t.nrows()) <
            information_criterion(least->error, least->size, t.nrows())) {
      least = &m;
    }
  }
  ASSERT_NE(least, nullptr);
  if (!held_out && met) {
    EXPECT_EQ(describe(result.best), describe(*least));
  }

  std::vector<const scored_model*> models{&result.best,
                                          &result.last_improvement};
  for (const scored_model& m : result.front) models.push_back(&m);
  for (const scored_model* m : models) {
    SCOPED_TRACE(describe(*m));
    EXPECT_EQ(model_size(m->model), m->size);
    const bool on_all = m == &result.best || (refitted(*m) && m != &result.last_improvement);
    const double error = error_of_model(m->model, s, on_all ? t : searched);
    EXPECT_NEAR(error, m->error, 1e-12 * error + 1e-300);
    EXPECT_EQ(bits(m->model.rsquare), bits(1.0 - m->error));
  }
}

// Small enough to finish in a moment, with migrations, restarts of
// stagnant islands and a second pass.
inline search_options small_settings() {
  search_options s;
  s.genes = 3;
  s.head = 4;
  s.islands = 4;
  s.popsize = 20;
  s.max_iter = 60;
  s.npass = 2;
  s.migration_interval = 6;
  s.restart_after = 12;
  s.polish = 10;
  s.seed = 4321;
  return s;
}

}  // namespace gepfit::testing

#endif  // GEPFIT_TESTS_EVOLVE_SEARCH_CHECKS_H_
