#include "simplify/compact_build.h"

#include <cmath>

#include "expr/constant_symbol.h"
#include "expr/eval.h"
#include "expr/limits.h"
#include "expr/symbol_table.h"

namespace gepfit {
namespace {

// Integer powers up to this are written as repeated factors.
constexpr double k_max_integer_power = 64.0;

// The form's one factor when it is a scaled atom to the first power.
const atom* sole_atom(const linear_form& form) {
  if (!form.is_product() || form.terms[0].factors.size() != 1) return nullptr;
  const factor& f = form.terms[0].factors[0];
  return f.exponent == 1 ? f.base.get() : nullptr;
}

bool is_abs_call(const atom* a) {
  return a != nullptr && a->kind == atom_kind::call &&
         operation_of(a->symbol) == operation::absolute;
}

// A form with the same absolute value, where the caller takes only that
// (sqrt, log, the base of a power): |k*|u|| is |k*u|.
linear_form unsigned_form(const linear_form& arg) {
  if (arg.is_constant()) return constant_form(std::fabs(arg.constant));
  if (!arg.is_product()) return arg;
  const double k = std::fabs(arg.terms[0].coefficient);
  if (const atom* a = sole_atom(arg); is_abs_call(a)) {
    return unsigned_form(scale(a->operands[0], k));
  }
  linear_form positive = arg;
  positive.terms[0].coefficient = k;
  return positive;
}

linear_form absolute_form(const linear_form& arg) {
  const value_range r = form_range(arg);
  if (r.nonnegative()) return arg;
  if (r.hi <= 0.0) return scale(arg, -1.0);
  if (!arg.is_product() || arg.terms[0].coefficient == 1.0) {
    return atom_form(atom_kind::call, 'A', {arg});
  }
  // |k*m| is |k|*|m|, the sign alone differing.
  linear_form product = arg;
  const double k = product.terms[0].coefficient;
  product.terms[0].coefficient = 1.0;
  return scale(absolute_form(product), std::fabs(k));
}

// Every factor raised n times stays a power that means what it says:
// even, or of an atom never negative.
bool powers_keep_sign(const linear_form& product, int n) {
  if (n % 2 == 0) return true;
  for (const factor& f : product.terms[0].factors) {
    if (f.exponent % 2 != 0 && !f.base->range.nonnegative()) return false;
  }
  return true;
}

// |base|^n for a whole n >= 2, base given without its sign.
linear_form integer_power(const linear_form& base, int n) {
  linear_form one = base.is_product() ? base : grouped(base);
  if (!powers_keep_sign(one, n)) one = atom_form(atom_kind::group, 0, {base});
  linear_form power = one;
  for (int i = 1; i < n; ++i) power = multiply(power, one);
  return power;
}

// A root of a sum whose terms share their coefficient: the root of that
// coefficient times the root of the rest, sqrt(2a + 2b) = sqrt(2) sqrt(a
// + b), as the roots of a product are.
linear_form root_form(char symbol, const linear_form& arg) {
  const double g = common_coefficient(arg);
  if (g == 1.0) return atom_form(atom_kind::call, symbol, {arg});
  return scale(atom_form(atom_kind::call, symbol, {shared_out(arg, g)}),
               apply_function(symbol, g, 0.0));
}

}  // namespace

linear_form call_form(char symbol, const linear_form& arg) {
  const operation op = operation_of(symbol);
  if (op == operation::zero) return constant_form(0.0);
  if (arg.is_constant()) {
    return constant_form(apply_function(symbol, arg.constant, 0.0));
  }
  switch (op) {
    case operation::absolute:
      return absolute_form(arg);
    case operation::square_root:
      return root_form(symbol, unsigned_form(arg));
    case operation::cube_root:
      return root_form(symbol, arg);
    case operation::logarithm:
      return atom_form(atom_kind::call, symbol, {unsigned_form(arg)});
    default:
      return atom_form(atom_kind::call, symbol, {arg});
  }
}

linear_form power_form(const linear_form& base, const linear_form& exponent) {
  if (base.is_constant() && exponent.is_constant()) {
    return constant_form(ops::power(base.constant, exponent.constant));
  }
  if (base.is_constant() && std::fabs(base.constant) == 1.0) {
    return constant_form(1.0);  // pow(1, y) is 1 for every y, NaN too
  }
  if (exponent.is_constant()) {
    const double e = exponent.constant;
    if (e == 0.0) return constant_form(1.0);
    if (e == 1.0) return absolute_form(base);
    if (e == 0.5) return call_form('Q', base);
    const linear_form magnitude = unsigned_form(base);
    const double n = std::fabs(e);
    if (n >= 2.0 && n <= k_max_integer_power && n == std::floor(n) &&
        (std::fmod(n, 2.0) == 0.0 || form_range(magnitude).nonnegative())) {
      const linear_form power = integer_power(magnitude, static_cast<int>(n));
      if (e > 0.0) return power;
      // |x|^-n is 1/x^n wherever x is not 0, where pow gives infinity.
      if (const std::optional<linear_form> inverse = reciprocal(power)) {
        return *inverse;
      }
    }
  }
  const linear_form magnitude = unsigned_form(base);
  const double g = common_coefficient(magnitude);
  if (g != 1.0 && exponent.is_constant()) {
    // |g s|^e = |g|^e |s|^e, as the roots above.
    const double k = ops::power(g, exponent.constant);
    if (std::isfinite(k) && k != 0.0) {
      return scale(atom_form(atom_kind::power, '^',
                             {shared_out(magnitude, g), exponent}),
                   k);
    }
  }
  return atom_form(atom_kind::power, '^', {magnitude, exponent});
}

linear_form quotient_form(const linear_form& num, const linear_form& den) {
  if (num.is_constant() && den.is_constant()) {
    return constant_form(ops::divide(num.constant, den.constant));
  }
  if (den.is_constant()) {
    const double k = den.constant;
    if (std::isnan(k)) return constant_form(k);
    if (std::isinf(k) && form_range(num).finite()) return constant_form(0.0);
    const double inverse = 1.0 / k;
    if (k != 0.0 && std::isfinite(inverse) && inverse != 0.0) {
      return scale(num, inverse);
    }
    // Zero of either sign divides alike.
    if (k == 0.0) return atom_form(atom_kind::quotient, '/', {num, {}});
  }
  if (num.is_constant() && num.constant == 0.0 && !form_range(den).nan) {
    return constant_form(0.0);
  }
  // num times 1/den: the law's function wherever den is not 0, where the
  // evaluator's division gives the dividend's negated sign and the law
  // has no value.
  if (const std::optional<linear_form> inverse = reciprocal(den)) {
    return multiply(num, *inverse);
  }
  return atom_form(atom_kind::quotient, '/', {num, den});
}

linear_form compact_tree(const etnode* node) {
  if (node == nullptr) return constant_form(0.0);  // as the evaluator reads
  if (node->kind == k_terminal) {
    return node->symbol == k_constant_symbol
               ? constant_form(node->value)
               : variable_form(terminal_index(node->symbol));
  }
  const linear_form a = compact_tree(node->left.get());
  const linear_form b = compact_tree(node->right.get());
  switch (operation_of(node->symbol)) {
    case operation::add:
      return add(a, b);
    case operation::subtract:
      return add(a, scale(b, -1.0));
    case operation::multiply:
      return multiply(a, b);
    case operation::divide:
      return quotient_form(a, b);
    case operation::power:
      return power_form(a, b);
    default:
      return call_form(node->symbol, a);
  }
}

}  // namespace gepfit
