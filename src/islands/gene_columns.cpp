/*
 * Evaluates each gene of a linear model over every row into a column of its own. The model's value
 * on row i is then c[0] + sum of c[j+1]*x[j][i]. The constructor sizes the buffers to the longest
 * gene and to a slice of at most 4096 rows, then evaluates each gene: it decodes the gene, wires
 * the gene's constants into the numbers_ columns, and runs the program one slice at a time.
 * model_error and scored_model_error turn these columns into residual sum of squares over total
 * sum of squares.
 */
#include "islands/internal/gene_columns.h"

#include <algorithm>

#include "expr/constant_symbol.h"

namespace gepfit {
namespace {

int longest_gene(const linear_model& model) {
  std::size_t longest = 1;
  for (const constant_gene& gene : model.genes) {
    longest = std::max(longest, gene.symbols.size());
  }
  return static_cast<int>(longest);
}

// Rows evaluated at a time: their constants' columns stay in the cache.
constexpr int k_slice_rows = 4096;

// At least 1, even with no rows. With 10000 rows, the slice is 4096.
int slice_rows(int nrows) { return std::max(1, std::min(nrows, k_slice_rows)); }

}  // namespace

gene_columns::gene_columns(const linear_model& model,
                           const data_columns& data,
                           const char* functions1,
                           const char* functions2)
    : data_(data),
      classes_(model_classes(data.nvars, functions1, functions2)),
      longest_(longest_gene(model)),
      program_(longest_),
      scratch_(longest_, slice_rows(data.nrows)),
      inputs_(static_cast<std::size_t>(data.nvars + longest_)),
      numbers_(static_cast<std::size_t>(longest_) * slice_rows(data.nrows)),
      values_(model.genes.size(),
              std::vector<double>(static_cast<std::size_t>(data.nrows))) {
  const int slice = slice_rows(data.nrows);
  // inputs_ holds the nvars data column pointers, followed by one column per constant slot in
  // numbers_, spaced one slice apart.
  for (int k = 0; k < longest_; ++k) {
    inputs_[data.nvars + k] =
        numbers_.data() + static_cast<std::size_t>(k) * slice;
  }
  for (const std::vector<double>& v : values_) pointers_.push_back(v.data());
  for (std::size_t g = 0; g < model.genes.size(); ++g) {
    evaluate(static_cast<int>(g), model.genes[g]);
  }
}

void gene_columns::evaluate(int g, const constant_gene& gene) {
  const int nvars = data_.nvars;
  const int slice = slice_rows(data_.nrows);
  decode_flat(gene.symbols.data(), static_cast<int>(gene.symbols.size()),
              classes_, program_);
  // Each constant as the search wires it; its value is the same on every
  // slice.
  wire_constants(program_, nvars, numbers_.data(),
                 static_cast<std::size_t>(slice), slice, [&](int k) {
                   const auto at = static_cast<std::size_t>(k);
                   // A slot past the gene's stored constants reads 0.
                   return at < gene.constants.size() ? gene.constants[at] : 0.0;
                 });
  // Row by row the same operations: a slice's values are those of the
  // whole column's rows.
  for (int first = 0; first < data_.nrows; first += slice) {
    // Each view shifts the target and input pointers to the slice's first row. With 10000 rows,
    // slices start at 0, 4096 and 8192, and the last has 1808 rows.
    data_columns view = data_;
    view.nrows = std::min(slice, data_.nrows - first);
    if (data_.target != nullptr) view.target = data_.target + first;
    for (int k = 0; k < nvars; ++k) inputs_[k] = data_.columns[k] + first;
    view.columns = inputs_.data();
    const double* out = evaluate_flat(program_, view, scratch_, 0);
    // The output is copied out before the next slice writes over scratch_.
    std::copy_n(out, view.nrows, values_[g].data() + first);
  }
}

double model_error(const double* const* x,
                   int g,
                   const double* c,
                   const combination_target& target) {
  double rss = 0.0;
  for (int i = 0; i < target.nrows; ++i) {
    double y = c[0];
    for (int j = 0; j < g; ++j) y = y + c[j + 1] * x[j][i];
    const double r = target.y[i] - y;
    rss += r * r;
  }
  return rss / target.tss;
}

double scored_model_error(const double* const* x,
                          int g,
                          const double* c,
                          const combination_target& target) {
  // Four partial sums, added in a fixed order, unlike the single running total of model_error.
  double s[4] = {0.0, 0.0, 0.0, 0.0};
  for (int i = 0; i < target.nrows; ++i) {
    double y = c[0];
    for (int j = 0; j < g; ++j) y = y + c[j + 1] * x[j][i];
    const double r = target.y[i] - y;
    // The last rows past a multiple of four go to the first sum.
    s[i < target.nrows - target.nrows % 4 ? i % 4 : 0] += r * r;
  }
  return ((s[0] + s[1]) + (s[2] + s[3])) / target.tss;
}

}  // namespace gepfit
