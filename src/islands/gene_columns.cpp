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

}  // namespace

gene_columns::gene_columns(const linear_model& model,
                           const data_columns& data,
                           const char* functions1,
                           const char* functions2)
    : data_(data),
      classes_(model_classes(data.nvars, functions1, functions2)),
      longest_(longest_gene(model)),
      program_(longest_),
      scratch_(longest_, data.nrows),
      inputs_(data.columns, data.columns + data.nvars),
      numbers_(static_cast<std::size_t>(longest_) * data.nrows),
      values_(model.genes.size(),
              std::vector<double>(static_cast<std::size_t>(data.nrows))) {
  for (int k = 0; k < longest_; ++k) {
    inputs_.push_back(numbers_.data() +
                      static_cast<std::size_t>(k) * data.nrows);
  }
  for (const std::vector<double>& v : values_) pointers_.push_back(v.data());
  for (std::size_t g = 0; g < model.genes.size(); ++g) {
    evaluate(static_cast<int>(g), model.genes[g]);
  }
}

void gene_columns::evaluate(int g, const constant_gene& gene) {
  const int nvars = data_.nvars;
  const int nrows = data_.nrows;
  decode_flat(gene.symbols.data(), static_cast<int>(gene.symbols.size()),
              classes_, program_);
  // Each constant as the search wires it.
  wire_constants(program_, nvars, numbers_.data(),
                 static_cast<std::size_t>(nrows), nrows, [&](int k) {
                   const auto at = static_cast<std::size_t>(k);
                   return at < gene.constants.size() ? gene.constants[at] : 0.0;
                 });
  data_columns view = data_;
  view.columns = inputs_.data();
  const double* out = evaluate_flat(program_, view, scratch_, 0);
  std::copy_n(out, nrows, values_[g].data());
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
