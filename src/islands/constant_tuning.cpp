#include "islands/internal/constant_tuning.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "expr/reading_frame.h"
#include "kernels/gram_fit.h"
#include "model/linear_model.h"

namespace gepfit {
namespace {

// What the residual function needs: the chromosome whose numbers it sets,
// where those numbers are, and how to score.
struct tuning_problem {
  genome_pool* pool;
  int i;
  std::vector<double*> numbers;  // the numbers the expressed constants read
  multigene_evaluator* evaluator;
  double* coefficients;
};

// The residuals y - model for the numbers in `x`; a model that is not
// finite gives large residuals, which the solver steps away from.
int residuals(const gsl_vector* x, void* data, gsl_vector* f) {
  auto& p = *static_cast<tuning_problem*>(data);
  for (std::size_t k = 0; k < p.numbers.size(); ++k) {
    *p.numbers[k] = gsl_vector_get(x, k);
  }
  const int genes = p.pool->layout->genes;
  const combination_target& target = p.evaluator->target();
  const double* const* values = p.evaluator->evaluate_genes(*p.pool, p.i);
  gram_fit& fits = p.evaluator->fits();
  // Ranking, as the search's: the fast path's fit.
  const double error =
      p.evaluator->path() == math_path::fast
          ? fits.fit(values, genes, target, p.coefficients)
          : fits.qr().fit(values, genes, target, p.coefficients);
  const double* residual = fits.residuals();
  for (int r = 0; r < target.nrows; ++r) {
    const double e = std::isnan(error) ? 1e150 : residual[r];
    gsl_vector_set(f, r, std::isfinite(e) ? e : 1e150);
  }
  return GSL_SUCCESS;
}

// The numbers chromosome i's expressed constants read, each once.
std::vector<double*> read_numbers(genome_pool& pool, int i) {
  const multigene_layout& l = *pool.layout;
  const symbol_classes classes = layout_classes(l);
  std::vector<double*> numbers;
  for (int g = 0; g < l.genes; ++g) {
    const char* gene = pool.gene(i, g);
    const int frame = open_reading_frame(gene, l.gene_symbols(), classes);
    int k = 0;
    for (int n = 0; n < frame; ++n) {
      if (gene[n] != k_constant_symbol) continue;
      double* number = pool.constant_number(i, g, k++);
      bool seen = false;
      for (double* other : numbers) seen = seen || other == number;
      if (!seen) numbers.push_back(number);
    }
  }
  return numbers;
}

struct workspace_free {
  void operator()(gsl_multifit_nlinear_workspace* w) const {
    gsl_multifit_nlinear_free(w);
  }
};

// The most distinct numbers a chromosome reads: per gene, no more than it
// has nor than its tail has terminals.
int most_parameters(const multigene_layout& l) {
  return l.genes * std::min(l.constants, l.tail());
}

}  // namespace

// The solver's workspace for `parameters` unknowns.
struct constant_tuner::solver {
  std::unique_ptr<gsl_multifit_nlinear_workspace, workspace_free> workspace;
  std::size_t parameters = 0;
  std::size_t rows = 0;
};

constant_tuner::constant_tuner(const multigene_layout& layout,
                               const tuning_sample& sample)
    : layout_(layout),
      evaluator_(layout, sample.data(), sample.target(), math_path::fast),
      coefficients_(static_cast<std::size_t>(layout.genes) + 1),
      solver_(std::make_unique<solver>()) {}

constant_tuner::~constant_tuner() = default;

std::size_t constant_tuner::workspace_rows() const { return solver_->rows; }

double constant_tuner::bytes(const multigene_layout& layout, int sample_rows) {
  const double n = sample_rows;
  const double p = most_parameters(layout);
  // The evaluator: the genes' values, the constants' columns, zeros, the
  // fit's centred columns and a block of slots. The solver: the Jacobian
  // and its factorisation, and a few vectors of each length.
  const double columns = 2.0 * layout.genes + layout.tail() + 1;
  const double evaluator = 8.0 * columns * n +
                           8.0 * 256 * (2.0 * layout.head + 1) +
                           8.0 * (layout.nvars + layout.tail());
  const double solver = 8.0 * (3 * n * p + 10 * n + 2 * p * p + 20 * p) + 4096;
  return evaluator + solver;
}

bool constant_tuner::tune(genome_pool& pool, int i, int steps) {
  tuning_problem problem{&pool, i, read_numbers(pool, i), &evaluator_,
                         coefficients_.data()};
  const std::size_t p = problem.numbers.size();
  const auto n = static_cast<std::size_t>(evaluator_.target().nrows);
  if (p == 0 || n < p || steps <= 0) return false;
  std::vector<double> start;
  for (double* number : problem.numbers) start.push_back(*number);

  gsl_multifit_nlinear_fdf fdf{};
  fdf.f = residuals;
  fdf.n = n;
  fdf.p = p;
  fdf.params = &problem;
  gsl_multifit_nlinear_parameters parameters =
      gsl_multifit_nlinear_default_parameters();
  if (solver_->workspace == nullptr || solver_->parameters != p) {
    solver_->workspace.reset();
    solver_->rows = 0;
    solver_->workspace.reset(gsl_multifit_nlinear_alloc(
        gsl_multifit_nlinear_trust, &parameters, n, p));
    // GSL's handler is off: a failed allocation only returns null.
    if (solver_->workspace == nullptr) throw std::bad_alloc();
    solver_->parameters = p;
    solver_->rows = n;
  }
  gsl_multifit_nlinear_workspace* const w = solver_->workspace.get();
  gsl_vector_const_view x0 = gsl_vector_const_view_array(start.data(), p);
  // A failed step leaves the best point the solver reached, and the caller
  // keeps the result only when it scores better.
  int info = 0;
  if (gsl_multifit_nlinear_init(&x0.vector, &fdf, w) == GSL_SUCCESS) {
    gsl_multifit_nlinear_driver(static_cast<std::size_t>(steps), 1e-12, 1e-12,
                                0.0, nullptr, nullptr, &info, w);
  }
  const gsl_vector* x = gsl_multifit_nlinear_position(w);
  for (std::size_t k = 0; k < p; ++k) {
    const double v = gsl_vector_get(x, k);
    *problem.numbers[k] = std::isfinite(v) ? v : start[k];
  }
  return true;
}

}  // namespace gepfit
