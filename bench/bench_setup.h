#ifndef GEPFIT_BENCH_BENCH_SETUP_H_
#define GEPFIT_BENCH_BENCH_SETUP_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classic/fitness.h"
#include "classic/fitness_evaluator.h"
#include "classic/population.h"
#include "expr/gene_alphabet.h"
#include "kernels/columns.h"

namespace gepfit::bench {

// A fixed synthetic data set of 5 inputs, target x0 * x1 + sin(x2).
struct synthetic_data {
  std::vector<std::vector<double>> columns;
  std::vector<const double*> column_list;  // points to each of `columns`
  std::vector<double> target;
  double tss = 0.0;

  explicit synthetic_data(int nrows);
  synthetic_data(const synthetic_data&) = delete;
  synthetic_data& operator=(const synthetic_data&) = delete;
  data_columns view() const;
};

// The data set of `nrows` rows, made once.
const synthetic_data& data_of(int nrows);

// A function set the benchmarks compare on.
struct function_sets {
  const char* name;
  const char* functions1;
  const char* functions2;
};
inline constexpr function_sets k_default_sets{"default", "ACDELQRS", "+*-/^"};
inline constexpr function_sets k_arithmetic_sets{"arithmetic", "A", "+-*/"};

// One generation to score, as a pass meets it: the population after
// `generations` generations of evolution (0: the random one) and the fast
// evaluator as the pass left it then, its cache holding the scores of the
// earlier generations.
struct generation_case {
  gene_alphabet spec;
  population pop;
  std::optional<fitness_evaluator> evaluator;
};

// The case for these parameters, made once (evolving takes a while).
const generation_case& generation_of(const function_sets& sets,
                                     int popsize,
                                     int nrows,
                                     int generations);

// The linear fit benchmarks fit this many outputs for each of these row
// counts, with gsl_fit_linear ("lanes" 0) and fit_lockstep of each width.
inline constexpr int k_fit_outputs = 16;
inline constexpr int k_fit_rows[] = {1000, 10000, 100000, 1000000};
inline constexpr int k_fit_lanes_measured[] = {2, 4, 8, 16};
std::string fit_name(int nrows, int lanes);

// Registration of each group of benchmarks; the main program calls them.
void register_fit_benchmarks();
// The extended search: its fit and a stretch of its generations.
inline constexpr int k_combination_rows[] = {100, 10000, 100000};
inline constexpr int k_extended_rows = 10000;
std::string combination_name(int nrows, const std::string& kind);
std::string extended_name(int nrows, int threads, bool reuse);
void register_extended_benchmarks();
void register_generation_benchmarks();
void register_pass_benchmarks();
void register_load_benchmarks();

}  // namespace gepfit::bench

#endif  // GEPFIT_BENCH_BENCH_SETUP_H_
