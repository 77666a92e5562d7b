// The island search's speed: function-node evaluations per second of its
// evaluator (the fast path it ranks with, and the exact path it reports
// with), and a default island's generations per second at 10^3 to 10^6 rows
// with the shares of its time in evaluation, fit, constant tuning and the
// rest (selection, variation, the memo, scoring on every row).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_setup.h"
#include "islands/internal/constant_tuning.h"
#include "islands/internal/island.h"
#include "islands/internal/island_random.h"
#include "islands/internal/multigene.h"
#include "islands/internal/multigene_eval.h"
#include "islands/internal/row_batch.h"
#include "islands/internal/tuning_sample.h"
#include "islands/search.h"

namespace gepfit::bench {
namespace {

// The default search's layout with these function sets.
multigene_layout layout_of(const function_sets& sets, int nvars) {
  search_options s;
  s.functions1 = sets.functions1;
  s.functions2 = sets.functions2;
  return layout_for(s, nvars);
}

// Counts only the function nodes that are computed, each on every row: a
// terminal is read in place, and the memo's answers are not evaluations.
void run_node_rate(benchmark::State& state,
                   const function_sets& sets,
                   math_path path) {
  const int nrows = 10000;
  const synthetic_data& d = data_of(nrows);
  const data_columns data = d.view();
  const multigene_layout l = layout_of(sets, data.nvars);
  const combination_target target = make_combination_target(data.target, nrows);
  multigene_evaluator evaluator(l, data, target, path);
  evaluator.set_timing(true);
  genome_pool pool(l, 200);
  island_random random = island_random::seeded(99);
  for (int i = 0; i < pool.size; ++i) randomize_chromosome(pool, i, random);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(evaluator.evaluate_genes(pool, i));
    i = (i + 1) % pool.size;
  }
  state.counters["nodes/s"] = benchmark::Counter(evaluator.clock().node_rows,
                                                 benchmark::Counter::kIsRate);
}

// The data of bench/compare_speed.py: y = x1 * x2^1.5 + sin(x3) with 1 %
// noise, inputs in [0.5, 3), whose law needs a constant that the tuning
// finds.
struct power_law_data {
  std::vector<std::vector<double>> columns{3};
  std::vector<const double*> pointers;
  std::vector<double> y;

  explicit power_law_data(int nrows) {
    island_random random = island_random::seeded(11);
    for (int i = 0; i < nrows; ++i) {
      double x[3];
      for (int k = 0; k < 3; ++k) {
        x[k] = 0.5 + 2.5 * random.unit_draw();
        columns[k].push_back(x[k]);
      }
      const double noise = 0.02 * (random.unit_draw() - 0.5);
      y.push_back((x[0] * std::pow(x[1], 1.5) + std::sin(x[2])) * (1 + noise));
    }
    for (const auto& c : columns) pointers.push_back(c.data());
  }
  data_columns view() const {
    data_columns d;
    d.columns = pointers.data();
    d.terminals = "abc";
    d.nvars = 3;
    d.nrows = static_cast<int>(y.size());
    d.target = y.data();
    return d;
  }
};

// One default island for 60 generations, tuning its front every 20, as
// the search does; the rows past the threshold ranked on a batch drawn
// anew each epoch.
void run_generations(benchmark::State& state, int nrows) {
  const power_law_data d(nrows);
  const data_columns data = d.view();
  search_options s;
  const multigene_layout l = layout_of(k_default_sets, data.nvars);
  const combination_target target = make_combination_target(data.target, nrows);
  row_batch batch(data, s.seed);
  const tuning_sample sample(data, island_random::for_island(s.seed, 64));
  constexpr long k_generations = 60;
  double generations = 0;
  double seconds = 0;
  double tuning = 0;
  multigene_evaluator::work_clock work;
  for (auto _ : state) {
    multigene_evaluator evaluator(l, data, target, math_path::fast, &batch);
    evaluator.set_timing(true);
    constant_tuner tuner(l, sample);
    island isle(s, l, island_random::for_island(s.seed, 0));
    using clock = std::chrono::steady_clock;
    const clock::time_point start = clock::now();
    batch.draw(0);
    isle.restart(evaluator, 0);
    for (long g = 1; g <= k_generations; ++g) {
      isle.step(evaluator, g);
      if (g % s.migration_interval == 0) {
        const clock::time_point tune_start = clock::now();
        const double before =
            evaluator.clock().evaluate_seconds + evaluator.clock().fit_seconds;
        isle.tune_front(evaluator, tuner, s.tune_steps, s.tune_count, g);
        const double scored = evaluator.clock().evaluate_seconds +
                              evaluator.clock().fit_seconds - before;
        tuning +=
            std::chrono::duration<double>(clock::now() - tune_start).count() -
            scored;
        isle.finish_epoch(evaluator);
        batch.draw(g);
      }
    }
    seconds += std::chrono::duration<double>(clock::now() - start).count();
    generations += k_generations;
    work.evaluate_seconds += evaluator.clock().evaluate_seconds;
    work.fit_seconds += evaluator.clock().fit_seconds;
  }
  // Per processor second, as the other counters: a shared machine
  // stretches the wall clock, and the shares are of wall time alike.
  state.counters["gen/s"] =
      benchmark::Counter(generations, benchmark::Counter::kIsRate);
  state.counters["eval%"] = 100 * work.evaluate_seconds / seconds;
  state.counters["fit%"] = 100 * work.fit_seconds / seconds;
  state.counters["tune%"] = 100 * tuning / seconds;
  state.counters["rest%"] =
      100 * (seconds - work.evaluate_seconds - work.fit_seconds - tuning) /
      seconds;
}

[[maybe_unused]] const bool registered = [] {
  const struct {
    const char* name;
    math_path path;
  } paths[] = {{"fast", math_path::fast}, {"exact", math_path::exact}};
  for (const auto& p : paths) {
    for (const function_sets* sets : {&k_arithmetic_sets, &k_default_sets}) {
      const std::string name =
          std::string("island_nodes/") + sets->name + "/" + p.name + "/10000";
      benchmark::RegisterBenchmark(name.c_str(), run_node_rate, *sets, p.path);
    }
  }
  for (const int nrows : {1000, 10000, 100000, 1000000}) {
    const std::string name = "island_generations/" + std::to_string(nrows);
    benchmark::RegisterBenchmark(name.c_str(), run_generations, nrows)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
  return true;
}();

}  // namespace
}  // namespace gepfit::bench
