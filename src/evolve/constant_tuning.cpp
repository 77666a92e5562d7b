#include "evolve/constant_tuning.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <cmath>
#include <memory>
#include <vector>

#include "expr/linear_model.h"
#include "expr/reading_frame.h"

namespace gepfit {
namespace {

// What the residual function needs: the chromosome whose numbers it sets,
// where those numbers are, and how to score.
struct tuning_problem {
  genome_pool* pool;
  int i;
  std::vector<double*> numbers;  // the numbers the expressed constants read
  multigene_evaluator* evaluator;
  const combination_target* target;
  combination_scratch* scratch;
  std::vector<double> coefficients;
};

// The residuals y - model for the numbers in `x`; a model that is not
// finite gives large residuals, which the solver steps away from.
int residuals(const gsl_vector* x, void* data, gsl_vector* f) {
  auto& p = *static_cast<tuning_problem*>(data);
  for (std::size_t k = 0; k < p.numbers.size(); ++k) {
    *p.numbers[k] = gsl_vector_get(x, k);
  }
  const int genes = p.pool->layout->genes;
  const double* const* values = p.evaluator->evaluate_genes(*p.pool, p.i);
  const double error = linear_combination(values, genes, *p.target,
                                          *p.scratch, p.coefficients.data());
  const int n = p.target->nrows;
  for (int r = 0; r < n; ++r) {
    double model = p.coefficients[0];
    for (int g = 0; g < genes; ++g) {
      if (p.coefficients[g + 1] != 0.0) {
        model = model + p.coefficients[g + 1] * values[g][r];
      }
    }
    const double e = p.target->y[r] - model;
    gsl_vector_set(f, r, std::isnan(error) || !std::isfinite(e) ? 1e150 : e);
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
    const char* domain = pool.domain(i, g);
    int k = 0;
    for (int n = 0; n < frame; ++n) {
      if (gene[n] != k_constant_symbol) continue;
      double* number =
          pool.gene_numbers(i, g) + static_cast<unsigned char>(domain[k++]);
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

}  // namespace

bool tune_constants(genome_pool& pool,
                    int i,
                    int steps,
                    multigene_evaluator& evaluator) {
  const combination_target& target = evaluator.target();
  tuning_problem problem{&pool, i, read_numbers(pool, i), &evaluator,
                         &target, &evaluator.fit_scratch(), {}};
  const std::size_t p = problem.numbers.size();
  const auto n = static_cast<std::size_t>(target.nrows);
  if (p == 0 || n < p || steps <= 0) return false;
  problem.coefficients.resize(static_cast<std::size_t>(pool.layout->genes) + 1);
  const std::vector<double> start = [&] {
    std::vector<double> v;
    for (double* number : problem.numbers) v.push_back(*number);
    return v;
  }();

  gsl_multifit_nlinear_fdf fdf{};
  fdf.f = residuals;
  fdf.n = n;
  fdf.p = p;
  fdf.params = &problem;
  gsl_multifit_nlinear_parameters parameters =
      gsl_multifit_nlinear_default_parameters();
  const std::unique_ptr<gsl_multifit_nlinear_workspace, workspace_free> w(
      gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n,
                                 p));
  gsl_vector_const_view x0 = gsl_vector_const_view_array(start.data(), p);
  // A failed step leaves the best point the solver reached, and the caller
  // keeps the result only when it scores better.
  int info = 0;
  if (gsl_multifit_nlinear_init(&x0.vector, &fdf, w.get()) == GSL_SUCCESS) {
    gsl_multifit_nlinear_driver(static_cast<std::size_t>(steps), 1e-12, 1e-12,
                                0.0, nullptr, nullptr, &info, w.get());
  }
  const gsl_vector* x = gsl_multifit_nlinear_position(w.get());
  for (std::size_t k = 0; k < p; ++k) {
    const double v = gsl_vector_get(x, k);
    *problem.numbers[k] = std::isfinite(v) ? v : start[k];
  }
  return true;
}

}  // namespace gepfit
