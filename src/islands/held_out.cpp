/*
 * Decides whether a data set holds rows back from the search, splits rows by their index, and
 * scores a model on the held-back rows. The score is an error relative to those rows' total sum of
 * squares, along with the standard error of that value.
 */
#include "islands/internal/held_out.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "islands/internal/gene_columns.h"

namespace gepfit {

bool holds_out_rows(int rows) {
  return rows >= k_held_out_min_rows && rows <= k_held_out_max_rows;
}

std::vector<int> split_rows(int rows, bool held_out) {
  std::vector<int> split;
  for (int i = 0; i < rows; ++i) {
    // A row is held out when its index mod k_held_out_every is the last value. If that were 5,
    // rows 4, 9 and 14 would be held out, and the searched split takes all the others.
    if ((i % k_held_out_every == k_held_out_every - 1) == held_out) {
      split.push_back(i);
    }
  }
  return split;
}

validation_score score_held_out(const linear_model& model,
                                const data_columns& rows,
                                const search_options& settings) {
  constexpr double infinite = std::numeric_limits<double>::infinity();
  const combination_target target =
      make_combination_target(rows.target, rows.nrows);
  // Mismatched coefficients, or a target with no spread, give an infinite error and zero spread.
  if (model.coefficients.size() != model.genes.size() + 1 ||
      !(target.tss > 0.0)) {
    return {infinite, 0.0};
  }
  const gene_columns genes(model, rows, settings.functions1.c_str(),
                           settings.functions2.c_str());
  const double* const* x = genes.columns();
  const double* c = model.coefficients.data();
  double sum = 0.0;
  double square_sum = 0.0;
  for (int i = 0; i < rows.nrows; ++i) {
    double y = c[0];
    for (int g = 0; g < genes.count(); ++g) y = y + c[g + 1] * x[g][i];
    const double r = rows.target[i] - y;
    sum += r * r;
    square_sum += r * r * r * r;
  }
  if (!std::isfinite(sum) || !std::isfinite(square_sum)) {
    return {infinite, 0.0};
  }
  const double n = rows.nrows;
  const double mean = sum / n;
  // This is the variance of the squared residuals, clamped against rounding below 0.
  const double variance = std::max(0.0, square_sum / n - mean * mean);
  // The standard error of the mean squared residual, sqrt(variance/n). Since the error is sum/tss,
  // which equals mean*n/tss, it is scaled by n/tss the same way.
  const double spread = std::sqrt(variance / n) * n / target.tss;
  return {sum / target.tss, spread};
}

}  // namespace gepfit
