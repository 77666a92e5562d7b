#ifndef GEPFIT_ISLANDS_INTERNAL_CONSTANT_FOLD_H_
#define GEPFIT_ISLANDS_INTERNAL_CONSTANT_FOLD_H_

#include <vector>

#include "expr/symbol_classes.h"
#include "model/linear_model.h"

namespace gepfit {

// A number of a gene that the gene's coefficient or the model's intercept
// can carry: the gene's value is a + b g(x) for numbers a and b that
// depend on it alone, so that with the number at `neutral` the model's
// least-squares fit of its coefficients finds the same function.
struct foldable_constant {
  int index = 0;  // in gene.constants
  double neutral = 0.0;
};

// The constants of `gene` (decoded over `classes`) that only shift or scale
// its value: a constant added or subtracted where the gene's value depends
// on its operand linearly (neutral 0: c (h + k) is c h + c k), and a factor
// or divisor of the product the whole gene is (neutral 1: c (k h) is
// (c k) h). A number kept beside its cancelling intercept computes the law
// with a rounding error of its own size: -2287262 + 2 (h + 1143631). Empty
// for a gene that does not decode.
std::vector<foldable_constant> foldable_constants(
    const constant_gene& gene, const symbol_classes& classes);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_CONSTANT_FOLD_H_
