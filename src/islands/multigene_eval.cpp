/*
 * Scores a multigene chromosome. Each gene is decoded over its reading frame and evaluated on the
 * input columns, and a least-squares fit of the target on the gene outputs gives the coefficients,
 * error and size. score uses the configured math path, and the row batch when one is given.
 * score_exact always uses the full data and exact math. Buffers grow through make_room to the
 * largest row count seen and never shrink. columns_ holds the input columns followed by one column
 * per tail position, which point into numbers_ and carry the constants.
 */
#include "islands/internal/multigene_eval.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "expr/eval.h"
#include "expr/reading_frame.h"
#include "islands/internal/error_floors.h"
#include "kernels/gram_fit.h"

namespace gepfit {

double floored_error(double error) {
  // NaN counts as infinitely bad. Any other error is raised to at least k_rounding_floor, so
  // errors below the floor tie.
  if (std::isnan(error)) return std::numeric_limits<double>::infinity();
  return std::max(error, k_rounding_floor);
}

double selection_key(double error, int size, double parsimony) {
  if (std::isnan(error)) return std::numeric_limits<double>::infinity();
  // Error 0.01, size 20 and parsimony 0.005 give 0.01 * (1 + 0.1) = 0.011.
  return floored_error(error) * (1.0 + parsimony * size);
}

symbol_classes layout_classes(const multigene_layout& layout) {
  return model_classes(layout.nvars, layout.functions1.c_str(),
                       layout.functions2.c_str());
}

multigene_evaluator::multigene_evaluator(const multigene_layout& layout,
                                         const data_columns& data,
                                         const combination_target& target,
                                         math_path path,
                                         const row_batch* batch)
    : layout_(layout),
      data_(data),
      target_(target),
      path_(path),
      batch_(batch),
      classes_(layout_classes(layout)),
      program_(layout.gene_symbols()),
      scratch_(layout.gene_symbols(), 1, layout.genes),
      fits_(layout.genes, 1),
      columns_(static_cast<std::size_t>(data.nvars + layout.tail())),
      outputs_(static_cast<std::size_t>(layout.genes)),
      frames_(static_cast<std::size_t>(layout.genes)) {
  // Only the input columns are set here; make_room points the constant columns into numbers_.
  std::copy_n(data.columns, data.nvars, columns_.begin());
  make_room(batched() ? batch_->data().nrows : data.nrows);
  // Units are checked only with one unit per variable and at least one variable.
  if (layout.dimensions.size() == static_cast<std::size_t>(data.nvars) &&
      data.nvars > 0) {
    dimensions_.emplace(layout.dimensions, layout.gene_dimension);
  }
}

void multigene_evaluator::make_room(int rows) {
  // The buffers only grow, so a smaller row count reuses them. Growing reallocates numbers_, so
  // the constant column pointers must be set again below.
  if (rows <= room_rows_) return;
  room_rows_ = rows;
  scratch_ = flat_scratch(layout_.gene_symbols(), rows, layout_.genes);
  fits_ = gram_fit(layout_.genes, rows);
  numbers_.assign(static_cast<std::size_t>(layout_.tail()) * rows, 0.0);
  zeros_.assign(static_cast<std::size_t>(rows), 0.0);
  for (int k = 0; k < layout_.tail(); ++k) {
    columns_[data_.nvars + k] =
        numbers_.data() + static_cast<std::size_t>(k) * rows;
  }
}

const double* const* multigene_evaluator::evaluate_genes(
    const genome_pool& pool, int i) {
  return evaluate_on(pool, i, batched() ? batch_->data() : data_, path_);
}

const double* const* multigene_evaluator::evaluate_on(const genome_pool& pool,
                                                      int i,
                                                      const data_columns& data,
                                                      math_path path) {
  const int nvars = data.nvars;
  const int nrows = data.nrows;
  make_room(nrows);
  // The inputs of these rows, then the constants' columns.
  std::copy_n(data.columns, nvars, columns_.begin());
  data_columns view = data;
  view.columns = columns_.data();
  for (int g = 0; g < layout_.genes; ++g) {
    const char* gene = pool.gene(i, g);
    const int frame =
        open_reading_frame(gene, layout_.gene_symbols(), classes_);
    frames_[g] = frame;
    // A gene whose root is the constant symbol expresses one number only.
    if (gene[0] == k_constant_symbol) {
      // One number adds nothing that the intercept does not.
      outputs_[g] = zeros_.data();
      continue;
    }
    decode_flat(gene, frame, classes_, program_);
    // A gene that adds unlike quantities, say, is no part of a law: it
    // counts as nothing, as a lone number does, and its coefficient is 0.
    if (dimensions_ && !dimensions_->consistent(program_)) {
      outputs_[g] = zeros_.data();
      continue;
    }
    wire_constants(program_, nvars, numbers_.data(),
                   static_cast<std::size_t>(room_rows_), nrows,
                   [&](int k) { return pool.constant_value(i, g, k); });
    outputs_[g] = evaluate_flat(program_, view, scratch_, g, path);
    if (timing_) {
      // A gene whose root has no operands counts no function work.
      const int functions =
          program_.nodes[0].arity == 0 ? 0 : program_.slots + 1;
      clock_.node_rows += static_cast<double>(functions) * nrows;
    }
  }
  return outputs_.data();
}

multigene_score multigene_evaluator::score(const genome_pool& pool,
                                           int i,
                                           double parsimony,
                                           double* coefficients) {
  // Without timing, no clock is read.
  if (!timing_) {
    evaluate_genes(pool, i);
    return fit(target(), path_, parsimony, coefficients);
  }
  using clock = std::chrono::steady_clock;
  const clock::time_point start = clock::now();
  evaluate_genes(pool, i);
  const clock::time_point evaluated = clock::now();
  const multigene_score s = fit(target(), path_, parsimony, coefficients);
  const clock::time_point fitted = clock::now();
  clock_.evaluate_seconds +=
      std::chrono::duration<double>(evaluated - start).count();
  clock_.fit_seconds +=
      std::chrono::duration<double>(fitted - evaluated).count();
  return s;
}

multigene_score multigene_evaluator::score_exact(const genome_pool& pool,
                                                 int i,
                                                 double parsimony,
                                                 double* coefficients) {
  // Uses the full data and exact math whatever path_ and the batch are.
  evaluate_on(pool, i, data_, math_path::exact);
  return fit(target_, math_path::exact, parsimony, coefficients);
}

multigene_score multigene_evaluator::fit(const combination_target& target,
                                         math_path path,
                                         double parsimony,
                                         double* coefficients) {
  multigene_score s;
  // The fast path fits through the Gram fit; any other path fits through its QR.
  s.error =
      path == math_path::fast
          ? fits_.fit(outputs_.data(), layout_.genes, target, coefficients)
          : fits_.qr().fit(outputs_.data(), layout_.genes, target,
                           coefficients);
  // rsquare is derived as 1 - error.
  s.rsquare = 1.0 - s.error;
  for (int g = 0; g < layout_.genes; ++g) {
    // coefficients[0] is the intercept. Only genes given a nonzero coefficient add their frames to
    // size: frames 7 and 3 with coefficients {c0, 0, 2.5} give a size of 3.
    if (coefficients[g + 1] != 0.0) s.size += frames_[g];
  }
  s.key = selection_key(s.error, s.size, parsimony);
  return s;
}

// Opens each frame again and keeps only genes with a nonzero coefficient. The intercept comes
// first, so model.coefficients always has one entry more than model.genes.
linear_model make_model(const genome_pool& pool,
                        int i,
                        const double* coefficients,
                        double error) {
  const multigene_layout& layout = *pool.layout;
  const symbol_classes classes = layout_classes(layout);
  linear_model model;
  model.coefficients.push_back(coefficients[0]);
  for (int g = 0; g < layout.genes; ++g) {
    if (coefficients[g + 1] == 0.0) continue;
    const int frame =
        open_reading_frame(pool.gene(i, g), layout.gene_symbols(), classes);
    model.genes.push_back(model_gene(pool, i, g, frame));
    model.coefficients.push_back(coefficients[g + 1]);
  }
  model.rsquare = 1.0 - error;
  return model;
}

}  // namespace gepfit
