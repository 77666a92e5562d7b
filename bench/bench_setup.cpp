/*
 * Builds the inputs that the benchmarks share, each made once per parameter set and kept for the
 * life of the program: a synthetic data set for each row count, and an evolved generation for each
 * function set, population size, row count and generation count. Each maker caches its object in a
 * function-local static map of unique pointers, so the returned references stay valid and later
 * calls with the same key reuse the object. generation_of makes the alphabet first, then evolves a
 * population on data_of's data set as a pass would.
 */
#include "bench_setup.h"

#include <gsl/gsl_statistics_double.h>
#include <omp.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

#include "classic/operators.h"
#include "classic/selection.h"

namespace gepfit::bench {

synthetic_data::synthetic_data(int nrows) : columns(5) {
  for (int i = 0; i < nrows; ++i) {
    for (int k = 0; k < 5; ++k) {
      // Column k of row i is sin(0.7 i + k) scaled by k + 1, so it lies in [-(k+1), k+1]; for
      // example, row 0 of column 2 is 3 sin 2.
      columns[k].push_back(std::sin(0.7 * i + k) * (k + 1));
    }
    // The target of a row is built from that row's first three columns, which the loop above has
    // just filled.
    target.push_back(columns[0][i] * columns[1][i] + std::sin(columns[2][i]));
  }
  // The pointer list is filled only after every column is complete, because each push_back above
  // may move a column's buffer.
  for (const auto& column : columns) column_list.push_back(column.data());
  // The total sum of squares of the target about its mean, which is handed on to the evaluator.
  tss = gsl_stats_tss(target.data(), 1, target.size());
}

data_columns synthetic_data::view() const {
  // The view borrows pointers into this object, so it is valid only while the data set lives;
  // data_of's cache keeps it alive.
  return {"abcde", column_list.data(), target.data(),
          static_cast<int>(target.size()), 5};
}

const synthetic_data& data_of(int nrows) {
  static std::map<int, std::unique_ptr<synthetic_data>> made;
  auto& data = made[nrows];
  // operator[] inserts a null pointer for a new row count, and that null pointer is what triggers
  // building the data set.
  if (!data) data = std::make_unique<synthetic_data>(nrows);
  return *data;
}

namespace {

// Runs `generations` generations as a pass does (score, sort, select,
// vary), scoring with the fast evaluator on two threads.
void evolve_case(generation_case& c,
                 const function_sets& sets,
                 const synthetic_data& data,
                 int popsize,
                 int generations) {
  random_stream rng;
  c.pop = new_population(c.spec, popsize, 0.4f, 0.1f, 0.5f, rng);
  // The evaluator is built in place only after the population exists, because it needs the gene
  // length; the 2 sits where the generation benchmarks pass their thread count.
  c.evaluator.emplace(data.view(), sets.functions1, sets.functions2, data.tss,
                      popsize, static_cast<int>(c.pop.gene_length()), 2, true);
  std::vector<fit_record> fits(static_cast<std::size_t>(popsize));
  // Dynamic adjustment is turned off so that OpenMP keeps the two threads requested on the next
  // line.
  omp_set_dynamic(0);
  omp_set_num_threads(2);
  // With generations 0 the loop never runs: the case then holds the random population and an
  // evaluator that has scored nothing.
  for (int g = 0; g < generations; ++g) {
    c.evaluator->evaluate(c.pop, fits.data());
    // Selection receives the records sorted by compare_fit rather than in population order.
    std::qsort(fits.data(), fits.size(), sizeof(fit_record), compare_fit);
    select_next_generation(c.pop, fits, selection_pool_size(popsize, 0.1), rng);
    vary_population(c.pop, rng);
  }
}

}  // namespace

const generation_case& generation_of(const function_sets& sets,
                                     int popsize,
                                     int nrows,
                                     int generations) {
  using key = std::tuple<std::string, int, int, int>;
  static std::map<key, std::unique_ptr<generation_case>> made;
  auto& c = made[key{sets.name, popsize, nrows, generations}];
  if (!c) {
    c = std::make_unique<generation_case>();
    // The alphabet must exist before evolve_case, which reads c.spec to make the population.
    c->spec =
        new_gene_alphabet("abcde", 5, sets.functions1, sets.functions2, 5);
    evolve_case(*c, sets, data_of(nrows), popsize, generations);
  }
  return *c;
}

}  // namespace gepfit::bench
