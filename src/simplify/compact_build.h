#ifndef GEPFIT_SIMPLIFY_COMPACT_BUILD_H_
#define GEPFIT_SIMPLIFY_COMPACT_BUILD_H_

#include "expr/etnode.h"
#include "simplify/compact_form.h"

namespace gepfit {

// The compact form of a gene's tree, computing what eval_etnode computes
// on every row of finite inputs, up to rounding: constant parts folded by
// the evaluator's own operations, identities applied where they hold for
// the evaluator's functions (a^b is |a|^b, division by zero gives the
// dividend's negated sign), like terms and factors combined. A part that
// may be infinite or NaN is never dropped for a 0 it is multiplied by or
// cancels against. Terminal symbols name input terminal_index(symbol)
// except the constant symbol.
linear_form compact_tree(const etnode* node);

// The forms of the evaluator's operations on compact operands.
linear_form call_form(char symbol, const linear_form& arg);
linear_form power_form(const linear_form& base, const linear_form& exponent);
linear_form quotient_form(const linear_form& num, const linear_form& den);

}  // namespace gepfit

#endif  // GEPFIT_SIMPLIFY_COMPACT_BUILD_H_
