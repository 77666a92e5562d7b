#ifndef GEPFIT_ISLANDS_INTERNAL_GENE_COLUMNS_H_
#define GEPFIT_ISLANDS_INTERNAL_GENE_COLUMNS_H_

#include <vector>

#include "kernels/columns.h"
#include "kernels/flat_eval.h"
#include "kernels/flat_program.h"
#include "kernels/least_squares.h"
#include "model/linear_model.h"

namespace gepfit {

// The values of a model's genes on every row of the data, each gene
// evaluated again on its own when its constants change. A gene is
// evaluated a slice of rows at a time, so that its constants' columns and
// the evaluator's room are a slice long, whatever the data's length: on a
// million rows a model lifted from a function of the target would else
// fill a column of every constant.
class gene_columns {
 public:
  gene_columns(const linear_model& model,
               const data_columns& data,
               const char* functions1,
               const char* functions2);

  // Evaluates `gene` as the model's gene g.
  void evaluate(int g, const constant_gene& gene);
  const double* const* columns() const { return pointers_.data(); }
  int count() const { return static_cast<int>(values_.size()); }

 private:
  const data_columns& data_;
  symbol_classes classes_;
  int longest_;
  flat_program program_;
  flat_scratch scratch_;
  std::vector<const double*> inputs_;  // a slice's inputs, its constants
  std::vector<double> numbers_;        // a slice per constant read
  std::vector<std::vector<double>> values_;
  std::vector<const double*> pointers_;
};

// The share of the target's variance that the model c0 + c1 x1 + ... (the
// terms added left to right, as a model is evaluated) leaves unexplained.
double model_error(const double* const* x,
                   int g,
                   const double* coefficients,
                   const combination_target& target);

// The same share, its squares summed as the search's exact scoring sums
// them (four running sums, row i to sum i mod 4): the bits the search
// reports for a model it scored.
double scored_model_error(const double* const* x,
                          int g,
                          const double* coefficients,
                          const combination_target& target);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_GENE_COLUMNS_H_
