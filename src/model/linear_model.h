#ifndef GEPFIT_MODEL_LINEAR_MODEL_H_
#define GEPFIT_MODEL_LINEAR_MODEL_H_

#include <functional>
#include <string>
#include <vector>

#include "expr/constant_symbol.h"
#include "expr/etnode.h"
#include "expr/number_text.h"
#include "expr/symbol_classes.h"

namespace gepfit {

// One gene of a model: the symbols of its open reading frame in Karva
// order, and the value of each constant terminal in the order it is read.
struct constant_gene {
  std::string symbols;
  std::vector<double> constants;  // one per k_constant_symbol in symbols
};

// A model of several genes combined linearly:
//   y = c[0] + c[1] * gene 1 + ... + c[G] * gene G,
// summed left to right. The variables are the data file's inputs.
struct linear_model {
  std::vector<constant_gene> genes;
  std::vector<double> coefficients;  // genes.size() + 1 values, c[0] first
  double rsquare = 0.0;              // of the fit that found it
};

// Decodes a gene whose symbols `classes` reads with the constant symbol as
// a terminal, and gives each constant node its value, in Karva order (the
// order of the tree's levels). Null when the symbols do not close a tree
// or their constants do not match the gene's.
et_ptr build_constant_et(const constant_gene& gene,
                         const symbol_classes& classes);

// The inverse: a tree written as a gene, its symbols level by level, left
// to right (the order Karva reads them in), and its constants in the same
// order.
constant_gene karva_gene(const etnode* root);

// The symbol classes of a model over `nvars` inputs: the variables' letters
// and the constant symbol as terminals.
symbol_classes model_classes(int nvars,
                             const char* functions1,
                             const char* functions2);

// The genes' trees of a model; empty when any gene is not a tree.
std::vector<et_ptr> build_model_trees(const linear_model& model,
                                      const symbol_classes& classes);

// The model's value on one row of its inputs (element k is variable k),
// each gene as eval_etnode computes its tree.
double eval_linear_model(const linear_model& model,
                         const std::vector<et_ptr>& trees,
                         const char* terminals,
                         const double* row);

// The number of symbols the model's genes use: its size.
int model_size(const linear_model& model);

// The model over `nvars` inputs as an infix formula with every constant
// and coefficient in full precision, variable k named by `name(k)`, and
// gene trees written as write_et writes them.
std::string model_formula(const linear_model& model,
                          int nvars,
                          const char* functions1,
                          const char* functions2,
                          const std::function<std::string(int)>& name);

}  // namespace gepfit

#endif  // GEPFIT_MODEL_LINEAR_MODEL_H_
