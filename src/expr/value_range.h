#ifndef GEPFIT_EXPR_VALUE_RANGE_H_
#define GEPFIT_EXPR_VALUE_RANGE_H_

#include "expr/operations.h"

namespace gepfit {

// Bounds on what an expression evaluates to over every row of finite
// inputs: its value lies in [lo, hi] (an infinite bound means it may be
// infinite) or is NaN where `nan` says it may be. The compact formula
// asks these bounds before it drops a part of an expression that would
// spread an infinity or a NaN (x*0, x-x, x/x).
struct value_range {
  double lo = 0.0;
  double hi = 0.0;
  bool nan = false;

  // The value of a constant.
  static value_range exactly(double value);
  // Any finite double: an input.
  static value_range any_finite();

  bool finite() const;
  bool nonzero() const { return lo > 0.0 || hi < 0.0; }
  bool nonnegative() const { return lo >= 0.0; }
};

// The bounds of an operation's result from those of its operands (b is
// ignored by a one-operand operation). Exact for the correctly rounded
// arithmetic, a few units in the last place wider for the library's
// functions.
value_range range_of(operation op, const value_range& a, const value_range& b);

}  // namespace gepfit

#endif  // GEPFIT_EXPR_VALUE_RANGE_H_
