/*
 * Decides whether a fitted model stays near the target over a box around the data. widened_box
 * widens each input column's observed range, target_range takes the target's range, and
 * bounded_over takes the model's range over that box and accepts it only when it is finite and
 * lies within the target's range stretched by a share of its span.
 */
#include "islands/internal/bounded_model.h"

#include <algorithm>
#include <cmath>

#include "model/model_range.h"

namespace gepfit {
namespace {

value_range column_range(const double* column, int rows) {
  value_range r{HUGE_VAL, -HUGE_VAL, false};
  for (int i = 0; i < rows; ++i) {
    r.lo = std::min(r.lo, column[i]);
    r.hi = std::max(r.hi, column[i]);
  }
  // With no rows, the range is the single point 0 rather than the inverted starting range.
  return rows > 0 ? r : value_range::exactly(0.0);
}

}  // namespace

std::vector<value_range> widened_box(const data_columns& data) {
  std::vector<value_range> box;
  for (int k = 0; k < data.nvars; ++k) {
    value_range r = column_range(data.columns[k], data.nrows);
    const double half = k_box_margin * (r.hi - r.lo);
    // A positive low end moves down by at most half its value, so an all-positive column stays
    // positive in the box; a negative high end is handled the same way below.
    r.lo = r.lo > 0.0 ? std::max(r.lo - half, 0.5 * r.lo) : r.lo - half;
    r.hi = r.hi < 0.0 ? std::min(r.hi + half, 0.5 * r.hi) : r.hi + half;
    box.push_back(r);
  }
  return box;
}

value_range target_range(const data_columns& data) {
  return column_range(data.target, data.nrows);
}

bool bounded_over(const linear_model& model,
                  const symbol_classes& classes,
                  const std::vector<value_range>& box,
                  const value_range& target) {
  const std::vector<et_ptr> trees = build_model_trees(model, classes);
  if (trees.size() != model.genes.size() ||
      model.coefficients.size() != trees.size() + 1) {
    return false;
  }
  const value_range r = model_range(model, trees, box);
  if (!r.finite()) return false;
  // A constant target has no span: its size stands in.
  const double span = std::max(target.hi - target.lo,
                               std::max(std::fabs(target.lo), 1e-300));
  const double reach = k_target_reach * span;
  return r.lo >= target.lo - reach && r.hi <= target.hi + reach;
}

}  // namespace gepfit
