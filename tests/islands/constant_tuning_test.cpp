/*
 * Checks constant_tuner against a tuning_sample drawn once from a table: two tuners given the same
 * sample tune copies of one random chromosome and must agree on success and on every bit of the
 * tuned numbers. A tuner's workspace starts empty and, once it tunes, has as many rows as the
 * sample, so a 10000-row table tunes on 2000 rows. Its byte count grows with the sample's rows.
 */
#include "islands/internal/constant_tuning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/gsl_error_guard.h"
#include "expr/limits.h"
#include "islands/internal/island_random.h"
#include "islands/internal/multigene.h"
#include "support/fixtures.h"
#include "support/random_genes.h"

namespace gepfit {
namespace {

using testing::bits;

multigene_layout small_layout() {
  multigene_layout l;
  l.genes = 2;
  l.head = 4;
  l.constants = 5;
  l.nvars = 2;
  l.functions1 = k_default_functions1;
  l.functions2 = k_default_functions2;
  return l;
}

TEST(ConstantTunerTest, SolvesOnTheSampleNotOnEveryRow) {
  const struct Case {
    int nrows;
    std::size_t workspace_rows;
  } cases[] = {{300, 300}, {2000, 2000}, {10000, 2000}};
  const gsl_error_guard gsl_errors;
  const multigene_layout layout = small_layout();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nrows) + " rows");
    const testing::table t = testing::make_table(
        2, c.nrows, [](const double* r) { return 1.7 * r[0] * r[1] + 0.3; });
    const tuning_sample sample(t.view(), island_random::seeded(5));
    constant_tuner tuner(layout, sample);
    constant_tuner twin(layout, sample);
    EXPECT_EQ(tuner.workspace_rows(), 0u);
    genome_pool pool(layout, 2);
    island_random rng = island_random::seeded(1234);
    int tuned = 0;
    for (int tries = 0; tries < 200 && tuned < 5; ++tries) {
      randomize_chromosome(pool, 0, rng);
      // Slot 1 gets a copy of slot 0 so the twin tunes the same chromosome.
      pool.copy_from(pool, 0, 1);
      const bool a = tuner.tune(pool, 0, 5);
      const bool b = twin.tune(pool, 1, 5);
      ASSERT_EQ(a, b);
      // Chromosomes the tuner does not tune are skipped; 200 tries must yield five.
      if (!a) continue;
      ++tuned;
      EXPECT_EQ(tuner.workspace_rows(), c.workspace_rows);
      // Deterministic: the same chromosome tunes to the same bits.
      for (std::size_t k = 0; k < pool.numbers.size() / 2; ++k) {
        ASSERT_EQ(bits(pool.numbers[k]),
                  bits(pool.numbers[k + pool.numbers.size() / 2]));
      }
    }
    EXPECT_EQ(tuned, 5);
  }
}

TEST(ConstantTunerTest, ItsBytesDependOnTheSampleAlone) {
  const multigene_layout layout = small_layout();
  EXPECT_LT(constant_tuner::bytes(layout, 100),
            constant_tuner::bytes(layout, k_tuning_rows));
}

}  // namespace
}  // namespace gepfit
