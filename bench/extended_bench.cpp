// The extended search: its multigene fit against GSL's general
// least-squares solver, and a stretch of the search on one and two threads,
// with and without the reuse of scores.
#include <benchmark/benchmark.h>
#include <gsl/gsl_multifit.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_setup.h"
#include "islands/search.h"
#include "kernels/gram_fit.h"
#include "kernels/qr_fit.h"

namespace gepfit::bench {
namespace {

// Genes per fit; the coefficient arrays and the GSL design matrix have k_genes + 1 columns, the
// first of them for the intercept.
constexpr int k_genes = 4;

// Four smooth, independent gene outputs and a target mixing them.
struct combination_case {
  std::vector<double> y;
  std::vector<std::vector<double>> x;
  std::vector<const double*> pointers;

  // Column g is sin(0.37 i (g+1) + g), so each gene has its own frequency and phase. y takes an
  // intercept of 1, genes 0 to 2 and a slow cos term, so gene 3 plays no part in the target.
  explicit combination_case(int nrows) : y(static_cast<std::size_t>(nrows)) {
    for (int g = 0; g < k_genes; ++g) {
      std::vector<double> column(static_cast<std::size_t>(nrows));
      for (int i = 0; i < nrows; ++i)
        column[i] = std::sin(0.37 * i * (g + 1) + g);
      x.push_back(std::move(column));
    }
    for (int i = 0; i < nrows; ++i) {
      y[i] = 1.0 + 0.5 * x[0][i] - 2.0 * x[1][i] + x[2][i] * 0.25 +
             std::cos(0.01 * i);
    }
    // The pointers are taken after every column has been moved into x, so they point at the stored
    // data.
    for (const auto& column : x) pointers.push_back(column.data());
  }
};

// Made once per row count and shared by the gsl, QR and Gram benchmarks, so all three fit the same
// numbers.
const combination_case& case_of(int nrows) {
  static std::map<int, std::unique_ptr<combination_case>> made;
  auto& c = made[nrows];
  if (!c) c = std::make_unique<combination_case>(nrows);
  return *c;
}

void run_gsl_multifit(benchmark::State& state, int nrows) {
  const combination_case& c = case_of(nrows);
  // Every GSL object is allocated before the timed loop and freed after it, so each iteration
  // times only the copy into x and y and the solve.
  gsl_matrix* x = gsl_matrix_alloc(nrows, k_genes + 1);
  gsl_vector* y = gsl_vector_alloc(nrows);
  gsl_vector* coefficients = gsl_vector_alloc(k_genes + 1);
  gsl_matrix* cov = gsl_matrix_alloc(k_genes + 1, k_genes + 1);
  gsl_multifit_linear_workspace* w =
      gsl_multifit_linear_alloc(nrows, k_genes + 1);
  for (auto _ : state) {
    // The design matrix is built anew for every fit, as the genes' values
    // are new for every individual.
    for (int i = 0; i < nrows; ++i) {
      // Column 0 is all ones for the intercept and gene g goes to column g + 1; with 4 genes the
      // matrix is nrows by 5.
      gsl_matrix_set(x, i, 0, 1.0);
      for (int g = 0; g < k_genes; ++g) gsl_matrix_set(x, i, g + 1, c.x[g][i]);
      gsl_vector_set(y, i, c.y[i]);
    }
    double chisq = 0;
    gsl_multifit_linear(x, y, coefficients, cov, &chisq, w);
    // chisq, the residual sum of squares, is kept live so that the solve is not optimised away.
    benchmark::DoNotOptimize(chisq);
  }
  gsl_multifit_linear_free(w);
  gsl_matrix_free(cov);
  gsl_vector_free(coefficients);
  gsl_vector_free(y);
  gsl_matrix_free(x);
}

void run_qr(benchmark::State& state, int nrows) {
  const combination_case& c = case_of(nrows);
  // The target is prepared once, outside the timed loop, so each iteration times only the fit,
  // while the GSL run pays for copying the data every time.
  const combination_target target = make_combination_target(c.y.data(), nrows);
  // One fit object, sized for k_genes genes and nrows rows, is reused by every iteration.
  qr_fit fit(k_genes, nrows);
  double coefficients[k_genes + 1];
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        fit.fit(c.pointers.data(), k_genes, target, coefficients));
  }
}

// The ranking fit; with `twice`, the last gene repeats the first, as genes
// the search makes often do.
void run_gram(benchmark::State& state, int nrows, bool twice) {
  const combination_case& c = case_of(nrows);
  const combination_target target = make_combination_target(c.y.data(), nrows);
  // A copy of the cached pointer list, so that redirecting the last gene changes only this run.
  std::vector<const double*> x = c.pointers;
  // With twice set, genes 0 and 3 are the same column, which makes the design matrix rank
  // deficient.
  if (twice) x.back() = x.front();
  gram_fit fit(k_genes, nrows);
  double coefficients[k_genes + 1];
  for (auto _ : state) {
    benchmark::DoNotOptimize(fit.fit(x.data(), k_genes, target, coefficients));
  }
}

// A noisy law over three inputs, so that no search ends early.
struct search_case {
  std::vector<std::vector<double>> columns;
  std::vector<const double*> pointers;
  std::vector<double> y;

  // Three columns of 2 sin(1.3 i + k); y is x0 x1 + sin(x2) plus a small 0.01 cos(7.7 i) term that
  // does not depend on the inputs.
  explicit search_case(int nrows) : y(static_cast<std::size_t>(nrows)) {
    for (int k = 0; k < 3; ++k) {
      std::vector<double> column(static_cast<std::size_t>(nrows));
      for (int i = 0; i < nrows; ++i) column[i] = std::sin(1.3 * i + k) * 2;
      columns.push_back(std::move(column));
    }
    for (int i = 0; i < nrows; ++i) {
      y[i] = columns[0][i] * columns[1][i] + std::sin(columns[2][i]) +
             0.01 * std::cos(7.7 * i);
    }
    for (const auto& column : columns) pointers.push_back(column.data());
  }
};

// Drops the search's reports, so that no printing falls inside the timed region.
class quiet_reporter : public search_reporter {
  void improved(const scored_model&) override {}
  void progressed(long, const std::vector<double>&) override {}
};

void run_search(benchmark::State& state, int nrows, int threads, bool reuse) {
  // Cached per row count, like the other cases; only the first call builds the data.
  static std::map<int, std::unique_ptr<search_case>> made;
  auto& c = made[nrows];
  if (!c) c = std::make_unique<search_case>(nrows);
  const data_columns data{"abc", c->pointers.data(), c->y.data(), nrows, 3};
  search_options settings;
  // max_iter matches the 40 generations in the benchmark's name, and an r2_target of 1.0, together
  // with the noise term, keeps the search from stopping early.
  settings.max_iter = 40;
  settings.threads = threads;
  settings.reuse_scores = reuse;
  settings.r2_target = 1.0;
  quiet_reporter report;
  for (auto _ : state) {
    // Each iteration runs a whole search from scratch with the same settings.
    benchmark::DoNotOptimize(run_search(settings, data, report));
  }
}

}  // namespace

std::string combination_name(int nrows, const std::string& kind) {
  return "combination/genes:4/rows:" + std::to_string(nrows) + "/" + kind;
}

std::string extended_name(int nrows, int threads, bool reuse) {
  return "extended/40 generations/rows:" + std::to_string(nrows) +
         "/threads:" + std::to_string(threads) +
         (reuse ? "/reuse" : "/no reuse");
}

void register_extended_benchmarks() {
  for (const int nrows : k_combination_rows) {
    // Names are built with combination_name, so main's print_extended_ratios looks up exactly
    // these strings.
    benchmark::RegisterBenchmark(combination_name(nrows, "gsl").c_str(),
                                 run_gsl_multifit, nrows)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(combination_name(nrows, "qr").c_str(), run_qr,
                                 nrows)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    // Two Gram runs are made per row count, with distinct genes and with a repeated gene; main
    // compares QR only with the plain one.
    for (const bool twice : {false, true}) {
      benchmark::RegisterBenchmark(
          combination_name(nrows, twice ? "gram, a gene twice" : "gram")
              .c_str(),
          run_gram, nrows, twice)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
    }
  }
  for (const int threads : {1, 2}) {
    for (const bool reuse : {true, false}) {
      // Three search runs remain: 1 thread with and without reuse, and 2 threads with reuse. The
      // skipped case is the one main never reads.
      if (threads == 2 && !reuse) continue;
      // Only two iterations are run, since each iteration is a whole 40-generation search.
      benchmark::RegisterBenchmark(
          extended_name(k_extended_rows, threads, reuse).c_str(), run_search,
          k_extended_rows, threads, reuse)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(2);
    }
  }
}

}  // namespace gepfit::bench
