// Fitting outputs to the target: gsl_fit_linear one output at a time
// against fit_lockstep, which fits K outputs side by side, for several K.
// Both fit the same k_fit_outputs outputs of n rows each, held in separate
// arrays as the evaluator's scratch holds them. The target's mean, which
// the batched fit computes once per pass, is made outside the timed loop.
#include <benchmark/benchmark.h>
#include <gsl/gsl_fit.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_setup.h"
#include "kernels/batch_fit.h"

namespace gepfit::bench {
namespace {

// Outputs of n rows: smooth functions of the row, none constant, so that
// every fit takes the common path (no NaN, no infinity).
struct fit_case {
  std::vector<double> y;
  std::vector<std::vector<double>> x;
  std::vector<const double*> pointers;
  fit_target target;

  explicit fit_case(int nrows) : y(static_cast<std::size_t>(nrows)) {
    for (int i = 0; i < nrows; ++i) y[i] = std::sin(0.001 * i) + 0.1 * i;
    for (int k = 0; k < k_fit_outputs; ++k) {
      std::vector<double> column(static_cast<std::size_t>(nrows));
      for (int i = 0; i < nrows; ++i) {
        column[i] = (k + 1) * y[i] + std::cos(0.37 * i * (k + 1));
      }
      x.push_back(std::move(column));
    }
    for (const auto& column : x) pointers.push_back(column.data());
    target = make_fit_target(y.data(), y.size());
  }
};

const fit_case& fit_case_of(int nrows) {
  static std::map<int, std::unique_ptr<fit_case>> made;
  auto& c = made[nrows];
  if (!c) c = std::make_unique<fit_case>(nrows);
  return *c;
}

// Time per row and output, shown as seconds with an SI prefix.
void count_rows(benchmark::State& state, int nrows) {
  state.counters["per_row_output"] =
      benchmark::Counter(static_cast<double>(nrows) * k_fit_outputs,
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
}

void run_gsl(benchmark::State& state, int nrows) {
  const fit_case& c = fit_case_of(nrows);
  linear_fit fits[k_fit_outputs];
  for (auto _ : state) {
    for (int k = 0; k < k_fit_outputs; ++k) {
      double cov00, cov01, cov11;
      gsl_fit_linear(c.pointers[k], 1, c.y.data(), 1, c.y.size(), &fits[k].c0,
                     &fits[k].c1, &cov00, &cov01, &cov11, &fits[k].sumsq);
    }
    benchmark::DoNotOptimize(fits);
  }
  count_rows(state, nrows);
}

template <int K>
void run_lockstep(benchmark::State& state, int nrows) {
  static_assert(k_fit_outputs % K == 0);
  const fit_case& c = fit_case_of(nrows);
  linear_fit fits[k_fit_outputs];
  for (auto _ : state) {
    for (int k = 0; k < k_fit_outputs; k += K) {
      fit_lockstep<K>(c.pointers.data() + k, c.target, fits + k);
    }
    benchmark::DoNotOptimize(fits);
  }
  count_rows(state, nrows);
}

template <typename F>
void add(const std::string& name, F run, int nrows) {
  benchmark::RegisterBenchmark(name.c_str(), run, nrows)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime()
      ->MinTime(0.5);
}

}  // namespace

std::string fit_name(int nrows, int lanes) {
  return "fit/rows:" + std::to_string(nrows) + "/" +
         (lanes == 0 ? std::string("gsl") : "lanes:" + std::to_string(lanes));
}

void register_fit_benchmarks() {
  for (const int nrows : k_fit_rows) {
    add(fit_name(nrows, 0), run_gsl, nrows);
    add(fit_name(nrows, 2), run_lockstep<2>, nrows);
    add(fit_name(nrows, 4), run_lockstep<4>, nrows);
    add(fit_name(nrows, 8), run_lockstep<8>, nrows);
    add(fit_name(nrows, 16), run_lockstep<16>, nrows);
  }
}

}  // namespace gepfit::bench
