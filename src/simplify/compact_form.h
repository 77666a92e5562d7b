#ifndef GEPFIT_SIMPLIFY_COMPACT_FORM_H_
#define GEPFIT_SIMPLIFY_COMPACT_FORM_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "expr/value_range.h"

namespace gepfit {

// The compact formula's algebra: an expression as a constant plus terms,
// each term a coefficient times a product of powers of atoms. Like terms
// meet by their key, the text of what they compute, so that sin(a)*b in
// one gene and b*sin(a) in another combine.

struct atom;
using atom_ptr = std::shared_ptr<const atom>;

// An atom to a whole power: |base|^exponent, or base^exponent where the
// exponent is even or the base never negative, which are the same; a
// negative exponent divides by the atom to the opposite power.
struct factor {
  atom_ptr base;
  int exponent = 1;
};

struct term {
  double coefficient = 1.0;
  std::vector<factor> factors;  // at least one, in a fixed order
  std::string key;              // the same for like terms
  value_range range;            // of the product, without the coefficient
};

struct linear_form {
  double constant = 0.0;
  std::vector<term> terms;  // in the order they first appeared
  // The number of terms before the constant, as it first appeared: a sum
  // written in the order it is computed rounds as it does, which matters
  // where its terms cancel.
  std::size_t constant_at = 0;
  bool is_constant() const { return terms.empty(); }
  // One term and no constant: a scaled product.
  bool is_product() const { return terms.size() == 1 && constant == 0.0; }
};

enum class atom_kind {
  variable,  // input `variable`
  call,      // a one-operand function `symbol` of operands[0]
  power,     // |operands[0]| ^ operands[1]
  quotient,  // operands[0] / operands[1], the evaluator's division
  group,     // operands[0] as one factor of a product
};

struct atom {
  atom_kind kind = atom_kind::variable;
  int variable = -1;
  char symbol = 0;
  std::vector<linear_form> operands;
  std::string key;
  value_range range;
};

// Forms of a number, an input and an atom.
linear_form constant_form(double value);
linear_form variable_form(int variable);
linear_form atom_form(atom_kind kind,
                      char symbol,
                      std::vector<linear_form> operands);

// What the form's value lies in on finite inputs.
value_range form_range(const linear_form& form);
// The text of what the form computes, the same for the same function.
std::string form_key(const linear_form& form);

// a + b with like terms combined where that keeps the value: their
// product is finite, or their coefficients have one sign; a term whose
// coefficients cancel is dropped only when its product is finite.
linear_form add(const linear_form& a, const linear_form& b);
// k * a, each term and the constant scaled; by 0, a term whose product
// may be infinite or NaN stays, with coefficient 0.
linear_form scale(const linear_form& a, double k);
// a * b: a scaled product when both are; a sum becomes a group factor,
// the coefficient its terms share (common_coefficient) taken out. Powers
// of one atom merge where that keeps the value wherever no divisor is 0;
// a product whose factors all cancel is its coefficient.
linear_form multiply(const linear_form& a, const linear_form& b);

// 1 / a for a form that is not constant: a product's coefficient inverted
// and its exponents negated, a sum a group to the power -1. The same
// function as the evaluator's division of 1 by a wherever a is not 0.
// Nothing when the coefficient's inverse is not finite or is 0.
std::optional<linear_form> reciprocal(const linear_form& a);

// The coefficient every term of a sum shares, and its constant if it has
// one, in magnitude: with the sign of the terms when all are negative. 1
// for a constant, a product, or a sum whose coefficients differ.
double common_coefficient(const linear_form& sum);
// The sum with its terms and constant divided by g: exactly 1 or -1 each
// for g = common_coefficient(sum).
linear_form shared_out(const linear_form& sum, double g);
// A sum as one factor of a product, the coefficient its terms share
// standing before it: 2a + 2b is 2 (a + b).
linear_form grouped(const linear_form& sum);

}  // namespace gepfit

#endif  // GEPFIT_SIMPLIFY_COMPACT_FORM_H_
