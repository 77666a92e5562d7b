#include "model/append_variable.h"

#include <limits>
#include <string>

#include "expr/eval.h"
#include "expr/karva.h"
#include "expr/limits.h"

namespace gepfit {

namespace {

// Appends the column of `value` on every row, given the row's variables in
// order and 0.0 for the new one.
template <typename RowFunction>
void append_column(dataset& data, RowFunction value) {
  std::vector<double> column(static_cast<std::size_t>(data.nrows));
  // The tree walk reads a row; the new place holds 0.0, so that a tree that
  // could name it reads a defined value.
  std::vector<double> row(static_cast<std::size_t>(data.nvars) + 1, 0.0);
  for (int i = 0; i < data.nrows; ++i) {
    for (int k = 0; k < data.nvars; ++k) row[k] = data.columns[k][i];
    column[i] = value(row.data());
  }
  data.columns.push_back(std::move(column));
  data.nvars += 1;
}

constexpr double k_nan = std::numeric_limits<double>::quiet_NaN();

}  // namespace

void append_variable(dataset& data,
                     const scaled_gene& record,
                     const char* functions1,
                     const char* functions2) {
  const std::string terminals = make_terminals(data.nvars + 1);
  const et_ptr tree =
      build_et(record.gene.data(), record.length, terminals.c_str(), functions1,
               functions2, nullptr);
  append_column(data, [&](const double* row) {
    const double value =
        tree ? eval_etnode(tree.get(), terminals.c_str(), row) : k_nan;
    return record.slope * value + record.intercept;
  });
}

void append_linear_model(dataset& data,
                         const linear_model& model,
                         int ninputs,
                         const char* functions1,
                         const char* functions2) {
  const std::string terminals = make_terminals(ninputs);
  const std::vector<et_ptr> trees =
      build_model_trees(model, model_classes(ninputs, functions1, functions2));
  const bool every_gene_decodes = trees.size() == model.genes.size();
  append_column(data, [&](const double* row) {
    return every_gene_decodes
               ? eval_linear_model(model, trees, terminals.c_str(), row)
               : k_nan;
  });
}

void apply_records(dataset& data,
                   const std::vector<scaled_gene>& records,
                   const char* functions1,
                   const char* functions2) {
  for (const scaled_gene& record : records) {
    append_variable(data, record, functions1, functions2);
  }
}

}  // namespace gepfit
