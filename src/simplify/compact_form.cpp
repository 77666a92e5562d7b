/*
 * Builds and combines compact forms, a constant plus terms that are coefficients times sorted
 * powers of shared atoms. Every term passes through make_term, which sorts, merges and keys its
 * factors so that add can meet like terms by equal keys. Ranges from range_of guard each rewrite:
 * a part is merged, cancelled or dropped only where its range shows that keeps the value. multiply
 * first turns each sum into one group factor with grouped.
 */
#include "simplify/compact_form.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "expr/number_text.h"
#include "expr/symbol_table.h"

namespace gepfit {
namespace {

// |base|^exponent or base^exponent (factor), and 1 over that for a
// negative exponent, by the evaluator's division.
value_range factor_range(const factor& f) {
  // x^-2 takes the range of 1 divided by the range of x^2.
  if (f.exponent < 0) {
    return range_of(operation::divide, value_range::exactly(1.0),
                    factor_range({f.base, -f.exponent}));
  }
  const value_range& r = f.base->range;
  if (f.exponent == 1) return r;
  // The power's range is of |base|, so an odd power of a base that may be negative is built as
  // base^(e-1) times base, which keeps its sign.
  const value_range even = range_of(
      operation::power, r, value_range::exactly(f.exponent - f.exponent % 2));
  if (f.exponent % 2 == 0 || r.nonnegative()) {
    return range_of(operation::power, r, value_range::exactly(f.exponent));
  }
  return range_of(operation::multiply, even, r);
}

// Inputs first, by index; then the other atoms by kind and key.
bool factor_before(const factor& a, const factor& b) {
  const atom& x = *a.base;
  const atom& y = *b.base;
  // Kinds compare by their order in atom_kind, which puts inputs first.
  if (x.kind != y.kind) return x.kind < y.kind;
  if (x.variable != y.variable) return x.variable < y.variable;
  return x.key < y.key;
}

// Whether two powers of one atom may be written as one: powers of one
// sign always; a power and a divisor where the atom is never infinite or
// NaN, so that x^2/x is x wherever x is not 0, where no law has a value
// (and where x^2 does not overflow).
bool mergeable(const factor& a, const factor& b) {
  return (a.exponent > 0) == (b.exponent > 0) || a.base->range.finite();
}

// Orders the factors, merges those of one atom where that keeps the
// value, drops those whose powers cancel, and sets the key and range.
// A term left without factors is its coefficient.
term make_term(double coefficient, std::vector<factor> factors) {
  // Sorting first gives b*sin(a) and sin(a)*b one key.
  std::stable_sort(factors.begin(), factors.end(), factor_before);
  term t;
  t.coefficient = coefficient;
  for (factor& f : factors) {
    const auto same = std::find_if(
        t.factors.begin(), t.factors.end(), [&](const factor& kept) {
          return kept.base->key == f.base->key && mergeable(kept, f);
        });
    if (same != t.factors.end()) {
      // x^2 then x^-1, with x finite, leave one factor x; where x may be infinite they stay two
      // factors.
      same->exponent += f.exponent;
    } else {
      t.factors.push_back(std::move(f));
    }
  }
  // A power merged to exponent 0 is 1: x*x^-1 leaves the coefficient alone.
  std::erase_if(t.factors, [](const factor& f) { return f.exponent == 0; });
  t.range = value_range::exactly(1.0);
  for (const factor& f : t.factors) {
    if (!t.key.empty()) t.key += '*';
    t.key += f.base->key;
    if (f.exponent != 1) t.key += "^" + std::to_string(f.exponent);
    t.range = range_of(operation::multiply, t.range, factor_range(f));
  }
  return t;
}

// A product as a form: its coefficient alone when no factor is left.
linear_form product_form(double coefficient, std::vector<factor> factors) {
  term t = make_term(coefficient, std::move(factors));
  if (t.factors.empty()) return constant_form(t.coefficient);
  linear_form form;
  form.terms.push_back(std::move(t));
  return form;
}

// Whether a and b are both positive or both negative.
bool same_strict_sign(double a, double b) {
  return (a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0);
}

// A form's sole term as an atom of its own: a factor of a product.
linear_form as_group(const linear_form& form) {
  // The whole form becomes the only operand of a group atom with coefficient 1, so it enters a
  // product as one factor.
  return atom_form(atom_kind::group, 0, {form});
}

}  // namespace

linear_form constant_form(double value) {
  linear_form form;
  form.constant = value;
  return form;
}

linear_form variable_form(int variable) {
  auto a = std::make_shared<atom>();
  a->variable = variable;
  a->key = "x" + std::to_string(variable);
  a->range = value_range::any_finite();
  linear_form form;
  form.terms.push_back(make_term(1.0, {factor{std::move(a), 1}}));
  return form;
}

linear_form atom_form(atom_kind kind,
                      char symbol,
                      std::vector<linear_form> operands) {
  auto a = std::make_shared<atom>();
  a->kind = kind;
  a->symbol = symbol;
  // Every kind reads operands[0], and power and quotient read operands[1] too; they are moved into
  // the atom only after its key and range are built.
  const value_range first = form_range(operands[0]);
  switch (kind) {
    case atom_kind::call:
      a->key = std::string(1, symbol) + "(" + form_key(operands[0]) + ")";
      a->range = range_of(operation_of(symbol), first, first);
      break;
    case atom_kind::power:
    case atom_kind::quotient: {
      const bool power = kind == atom_kind::power;
      a->key = "(" + form_key(operands[0]) + (power ? ")^(" : ")/(") +
               form_key(operands[1]) + ")";
      a->range = range_of(power ? operation::power : operation::divide, first,
                          form_range(operands[1]));
      break;
    }
    case atom_kind::group:
    case atom_kind::variable:
      a->key = "[" + form_key(operands[0]) + "]";
      a->range = first;
      break;
  }
  a->operands = std::move(operands);
  linear_form form;
  form.terms.push_back(make_term(1.0, {factor{std::move(a), 1}}));
  return form;
}

value_range form_range(const linear_form& form) {
  // 3 + 2*x with x in [0, 1] gives [3, 5].
  value_range r = value_range::exactly(form.constant);
  for (const term& t : form.terms) {
    r = range_of(operation::add, r,
                 range_of(operation::multiply,
                          value_range::exactly(t.coefficient), t.range));
  }
  return r;
}

std::string form_key(const linear_form& form) {
  std::vector<std::string> parts;
  for (const term& t : form.terms) {
    parts.push_back(exact_text(t.coefficient) + "*" + t.key);
  }
  // Sorting the term texts makes the key the same whatever the order of the terms or constant_at.
  std::sort(parts.begin(), parts.end());
  std::string key = "{" + exact_text(form.constant);
  for (const std::string& part : parts) key += ";" + part;
  return key + "}";
}

linear_form add(const linear_form& a, const linear_form& b) {
  linear_form sum = a;
  sum.constant = ops::add(a.constant, b.constant);
  const bool constant_from_b = a.constant == 0.0 && b.constant != 0.0;
  for (std::size_t k = 0; k < b.terms.size(); ++k) {
    if (constant_from_b && k == b.constant_at) {
      // b's constant stood before its term k, so it stands before the place that term reaches in
      // the sum, which is the sum's current length.
      sum.constant_at = sum.terms.size();
    }
    const term& t = b.terms[k];
    auto like = std::find_if(sum.terms.begin(), sum.terms.end(),
                             [&](const term& s) { return s.key == t.key; });
    const bool finite = t.range.finite();
    // A term that may be infinite merges only with one of the same strict sign: 2t - t merged to t
    // would be infinite where the evaluator gives inf - inf, which is NaN.
    if (like == sum.terms.end() ||
        !(finite || same_strict_sign(like->coefficient, t.coefficient))) {
      sum.terms.push_back(t);
      continue;
    }
    like->coefficient = ops::add(like->coefficient, t.coefficient);
    if (like->coefficient == 0.0 && finite) sum.terms.erase(like);
  }
  if (constant_from_b && b.constant_at >= b.terms.size()) {
    sum.constant_at = sum.terms.size();
  }
  return sum;
}

linear_form scale(const linear_form& a, double k) {
  if (k == 1.0) return a;
  // A NaN factor or a constant a leaves only k times a's constant; a's terms are dropped.
  if (std::isnan(k) || a.is_constant()) {
    return constant_form(ops::multiply(k, a.constant));
  }
  // An infinite k is not spread over a sum's terms: the sum becomes one group with coefficient k,
  // so it is multiplied after it is summed.
  if (std::isinf(k) && !a.is_product()) {
    linear_form group = as_group(a);
    group.terms[0].coefficient = k;
    return group;
  }
  linear_form scaled;
  // A product's absent constant is no 0 to multiply by an infinity.
  scaled.constant = a.constant == 0.0 ? 0.0 : ops::multiply(k, a.constant);
  scaled.constant_at = a.constant_at;
  for (const term& t : a.terms) {
    // 0 times an infinity is NaN, so scaling by 0 drops a term only when its range and its
    // coefficient are both finite.
    if (k == 0.0 && t.range.finite() && std::isfinite(t.coefficient)) continue;
    scaled.terms.push_back(t);
    scaled.terms.back().coefficient = ops::multiply(k, t.coefficient);
  }
  return scaled;
}

linear_form multiply(const linear_form& a, const linear_form& b) {
  if (a.is_constant()) return scale(b, a.constant);
  if (b.is_constant()) return scale(a, b.constant);
  // (2a + 2b) * x becomes 2 times x times the group a + b, with the input sorted first.
  const linear_form x = a.is_product() ? a : grouped(a);
  const linear_form y = b.is_product() ? b : grouped(b);
  std::vector<factor> factors = x.terms[0].factors;
  factors.insert(factors.end(), y.terms[0].factors.begin(),
                 y.terms[0].factors.end());
  return product_form(
      ops::multiply(x.terms[0].coefficient, y.terms[0].coefficient),
      std::move(factors));
}

std::optional<linear_form> reciprocal(const linear_form& a) {
  if (a.is_constant()) return std::nullopt;
  const linear_form x = a.is_product() ? a : grouped(a);
  const double inverse = 1.0 / x.terms[0].coefficient;
  // A coefficient of 0 or one too small inverts to an infinity, and an infinite one inverts to 0;
  // neither gives a form.
  if (!std::isfinite(inverse) || inverse == 0.0) return std::nullopt;
  std::vector<factor> factors = x.terms[0].factors;
  for (factor& f : factors) f.exponent = -f.exponent;
  return product_form(inverse, std::move(factors));
}

linear_form grouped(const linear_form& sum) {
  const double g = common_coefficient(sum);
  if (g == 1.0) return as_group(sum);
  // 2a + 2b gives g = 2 and the group a + b with coefficient 2; -2a - 2b gives g = -2 and the same
  // group.
  linear_form group = as_group(shared_out(sum, g));
  group.terms[0].coefficient = g;
  return group;
}

double common_coefficient(const linear_form& sum) {
  if (sum.is_constant() || sum.is_product()) return 1.0;
  const double m = std::fabs(sum.terms[0].coefficient);
  if (!(m > 0.0) || !std::isfinite(m)) return 1.0;
  // The sign is negative only when every term is negative and the constant is 0 or negative: 3 -
  // 3x - 3y gives 3, -3 - 3x gives -3, and 2x + 2y + 1 gives 1.
  bool negative = sum.constant <= 0.0;
  for (const term& t : sum.terms) {
    if (std::fabs(t.coefficient) != m) return 1.0;
    negative = negative && t.coefficient < 0.0;
  }
  if (sum.constant != 0.0 && std::fabs(sum.constant) != m) return 1.0;
  return negative ? -m : m;
}

linear_form shared_out(const linear_form& sum, double g) {
  linear_form rest = sum;
  rest.constant = sum.constant / g;
  for (term& t : rest.terms) t.coefficient /= g;
  return rest;
}

}  // namespace gepfit
