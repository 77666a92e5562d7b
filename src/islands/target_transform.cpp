/*
 * Rewrites the target y as a transformed target z (y divided by a monomial m(x), or a function of
 * y alone) so that a search can fit z, then turns a model of z back into a model of y.
 * usable_transforms picks the transforms that the target's signs, the fitted or unit powers and
 * the function sets allow, and transformed_target computes z row by row. lift_to_y wraps the inner
 * linear model of z in the outer function outer_of gives, as one gene, and refits its intercept
 * and slope on y with score_outer. It then tries folding that slope into the inner coefficients
 * and keeps the fold only when it scores as well.
 */
#include "islands/internal/target_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "expr/constant_symbol.h"
#include "expr/limits.h"
#include "islands/internal/gene_columns.h"
#include "kernels/power_law.h"
#include "kernels/qr_fit.h"

namespace gepfit {
namespace {

// The error a fold of F's scale may add: rounding's, far below what an
// approximation leaves.
constexpr double k_fold_slack = 1e-15;

// A leaf that holds a constant.
et_ptr number(double value) {
  et_ptr n = std::make_unique<etnode>();
  n->symbol = k_constant_symbol;
  n->value = value;
  return n;
}

et_ptr one(char symbol, et_ptr a) {
  et_ptr n = std::make_unique<etnode>();
  n->symbol = symbol;
  n->kind = k_one_operand;
  n->left = std::move(a);
  return n;
}

et_ptr two(char symbol, et_ptr a, et_ptr b) {
  et_ptr n = std::make_unique<etnode>();
  n->symbol = symbol;
  n->kind = k_two_operand;
  n->left = std::move(a);
  n->right = std::move(b);
  return n;
}

// The terminal of input k, taken as the last of the k + 1 terminals that make_terminals gives.
et_ptr input(int k) {
  et_ptr n = std::make_unique<etnode>();
  n->symbol = make_terminals(k + 1)[k];
  return n;
}

// m(x): the inputs of positive powers multiplied, over those of negative.
et_ptr monomial(const std::vector<int>& powers) {
  // Positive powers feed `up` and negative ones `down`, each input repeated |p| times and joined
  // by '*' from left to right. Powers {2, 0, -1} give (x0 * x0) / x1. Powers {0, -2} give 1 / (x1
  // * x1), because `up` stays empty.
  et_ptr up, down;
  for (std::size_t k = 0; k < powers.size(); ++k) {
    et_ptr& side = powers[k] > 0 ? up : down;
    for (int r = 0; r < std::abs(powers[k]); ++r) {
      et_ptr x = input(static_cast<int>(k));
      side = side ? two('*', std::move(side), std::move(x)) : std::move(x);
    }
  }
  if (!down) return up;
  return two('/', up ? std::move(up) : number(1.0), std::move(down));
}

// For per_power, multiplying by m(x) returns z = y / m(x) to y. For inverse, 1 / z returns z = 1 /
// y to y. The other transforms wrap z in the one-operand 'Q' or 'E'.
et_ptr outer_of(const target_function& t, et_ptr z) {
  switch (t.kind) {
    case target_transform::per_power:
      return two('*', monomial(t.powers), std::move(z));
    case target_transform::inverse:
      return two('/', number(1.0), std::move(z));
    case target_transform::square:
      return one('Q', std::move(z));
    case target_transform::inverse_square:
      return two('/', number(1.0), one('Q', std::move(z)));
    case target_transform::logarithm:
      return one('E', std::move(z));
  }
  return z;
}

// Whether the function sets can write transform t's outer tree. Every transform needs '+' and '*'
// for the inner sum, and each symbol used must be in some set with the same arity in the body and
// at the root.
bool writes(target_transform t, const symbol_classes& c) {
  const auto binary = [&](char f) {
    return c.in_any_set(f) && c.body_arity(f) == 2 && c.root_arity(f) == 2;
  };
  const auto unary = [&](char f) {
    return c.in_any_set(f) && c.body_arity(f) == 1 && c.root_arity(f) == 1;
  };
  if (!binary('+') || !binary('*')) return false;
  switch (t) {
    case target_transform::per_power:
      return true;  // and / for negative powers
    case target_transform::inverse:
      return binary('/');
    case target_transform::square:
      return unary('Q');
    case target_transform::inverse_square:
      return binary('/') && unary('Q');
    case target_transform::logarithm:
      return unary('E');
  }
  return false;
}

// Whether the n values are all positive or all negative.
bool all_of_one_sign(const double* y, int n) {
  // An empty target has no sign. Zero belongs to neither sign, so {2, 0, 3} and {2, -1} both give
  // false.
  if (n < 1) return false;
  const bool positive = y[0] > 0.0;
  for (int i = 0; i < n; ++i) {
    if (!(positive ? y[i] > 0.0 : y[i] < 0.0)) return false;
  }
  return true;
}

// Whether the target can be divided by m(x), the product of `powers`: m
// is nonzero and finite on every row, and where it has a negative
// exponent the function sets can write the quotient.
bool can_divide(const std::vector<int>& powers,
                const data_columns& data,
                const symbol_classes& classes) {
  // Only a negative exponent puts '/' into the tree that monomial builds, so only then must '/' be
  // writable at the root.
  const bool negative =
      std::any_of(powers.begin(), powers.end(), [](int p) { return p < 0; });
  if (negative &&
      !(classes.in_any_set('/') && classes.root_arity('/') == 2)) {
    return false;
  }
  // transformed_target will divide by m(x) on every row, so a single zero or non-finite row
  // rejects the powers.
  for (int i = 0; i < data.nrows; ++i) {
    const double m = monomial_value(powers, data, i);
    if (m == 0.0 || !std::isfinite(m)) return false;
  }
  return true;
}

// The whole powers of the data's product-of-powers fit, where it gives
// some and their product is nonzero and finite on every row; else empty.
std::vector<int> whole_powers(const data_columns& data,
                              const symbol_classes& classes) {
  const power_law law = fit_power_law(data);
  if (!law.found) return {};
  std::vector<int> powers(law.snapped.size(), 0);
  bool any = false;
  // Only exponents that snapped to a whole, nonzero number within k_max_target_power are kept, and
  // every other input gets power 0. For example, snapped exponents 2/1, 1/2 and -1/1 give {2, 0,
  // -1}.
  for (std::size_t k = 0; k < powers.size(); ++k) {
    const simple_exponent e = law.snapped[k];
    if (e.den != 1 || e.num == 0 || std::abs(e.num) > k_max_target_power) {
      continue;
    }
    powers[k] = e.num;
    any = true;
  }
  // With no exponent kept, m(x) would be 1 and z would equal y.
  if (!any || !can_divide(powers, data, classes)) return {};
  return powers;
}

// Whether the units' m(x), its exponents in range, can divide the target.
bool units_usable(const std::vector<int>& powers,
                  const data_columns& data,
                  const symbol_classes& classes) {
  // The unit powers must give exactly one exponent per input, each within plus or minus
  // k_max_target_power.
  if (powers.size() != static_cast<std::size_t>(data.nvars)) return false;
  for (const int p : powers) {
    if (p < -k_max_target_power || p > k_max_target_power) return false;
  }
  return can_divide(powers, data, classes);
}

}  // namespace

std::optional<std::array<int, 7>> function_dimension(const target_function& f,
                                                     const search_options& s) {
  // With no target dimension set, there is nothing to derive.
  if (!s.target_dimension) return std::nullopt;
  std::array<int, 7> d = *s.target_dimension;
  const auto times = [&](int factor) {
    for (int& e : d) e *= factor;
  };
  // The dimension of z, as base exponents. Dividing by m(x) subtracts each power times its input's
  // units: a target of length, divided by an input of length with power 1, gives 1 - 1 = 0.
  // Inverse negates every exponent and square doubles them, and logarithm needs y without
  // dimension.
  switch (f.kind) {
    case target_transform::per_power:
      // Powers that don't line up one-to-one with the unit dimensions can't be given a dimension.
      if (f.powers.size() != s.unit_dimensions.size()) return std::nullopt;
      for (std::size_t k = 0; k < f.powers.size(); ++k) {
        for (std::size_t b = 0; b < d.size(); ++b) {
          d[b] -= f.powers[k] * s.unit_dimensions[k][b];
        }
      }
      break;
    case target_transform::inverse:
      times(-1);
      break;
    case target_transform::square:
      times(2);
      break;
    case target_transform::inverse_square:
      times(-2);
      break;
    case target_transform::logarithm:
      for (const int e : d) {
        if (e != 0) return std::nullopt;
      }
      break;
  }
  return d;
}

double monomial_value(const std::vector<int>& powers,
                      const data_columns& data,
                      int row) {
  // Positive powers multiply `up` and negative ones multiply `down`, and one division ends it. For
  // example, powers {2, -1} on a row with x0 = 3 and x1 = 4 give 9 / 4 = 2.25.
  double up = 1.0, down = 1.0;
  for (std::size_t k = 0; k < powers.size(); ++k) {
    const double x = data.columns[k][row];
    for (int r = 0; r < std::abs(powers[k]); ++r) {
      (powers[k] > 0 ? up : down) *= x;
    }
  }
  return up / down;
}

std::vector<target_function> usable_transforms(const data_columns& data,
                                               const search_options& s,
                                               int count) {
  std::vector<target_function> usable;
  const symbol_classes classes =
      model_classes(data.nvars, s.functions1.c_str(), s.functions2.c_str());
  // `count` bounds the number of transforms offered. The unit-power transform raises the bound by
  // one, so it never takes a slot, while the fitted-power one does. With count = 2 and both
  // per_power transforms found, limit is 3 and one sign transform still fits.
  int limit = count;
  if (count > 0 && writes(target_transform::per_power, classes)) {
    target_function by_units(target_transform::per_power);
    if (units_usable(s.unit_powers, data, classes)) {
      by_units.powers = s.unit_powers;
      usable.push_back(by_units);
      ++limit;
    }
    target_function f(target_transform::per_power);
    f.powers = whole_powers(data, classes);
    // The fitted powers are dropped when they equal the unit powers already listed.
    if (!f.powers.empty() && !(f == by_units)) usable.push_back(f);
  }
  // The remaining transforms are offered only when the target has no zero and no change of sign.
  // They are tried in k_sign_transforms' order until the bound is met.
  if (!all_of_one_sign(data.target, data.nrows)) return usable;
  for (const target_transform t : k_sign_transforms) {
    if (static_cast<int>(usable.size()) == limit) break;
    if (writes(t, classes)) usable.push_back(target_function(t));
  }
  return usable;
}

std::vector<double> transformed_target(const target_function& t,
                                       const data_columns& data) {
  // The per_power division relies on can_divide having found m(x) nonzero and finite on every row.
  const double* y = data.target;
  const int n = data.nrows;
  std::vector<double> z(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    switch (t.kind) {
      case target_transform::per_power:
        z[i] = y[i] / monomial_value(t.powers, data, i);
        break;
      case target_transform::inverse:
        z[i] = 1.0 / y[i];
        break;
      case target_transform::square:
        z[i] = y[i] * y[i];
        break;
      case target_transform::inverse_square:
        z[i] = 1.0 / (y[i] * y[i]);
        break;
      case target_transform::logarithm:
        z[i] = std::log(std::fabs(y[i]));
        break;
    }
  }
  return z;
}

bool outer_model(const target_function& t,
                 const linear_model& inner,
                 const search_options& s,
                 int nvars,
                 linear_model& outer) {
  // The inner model needs an intercept plus one coefficient per gene.
  if (inner.coefficients.size() != inner.genes.size() + 1) return false;
  const symbol_classes classes =
      model_classes(nvars, s.functions1.c_str(), s.functions2.c_str());
  // c0 + c1 g1 + c2 g2 + ..., added left to right as a model is.
  et_ptr sum = number(inner.coefficients[0]);
  for (std::size_t g = 0; g < inner.genes.size(); ++g) {
    et_ptr tree = build_constant_et(inner.genes[g], classes);
    // A gene that can't be built as a tree with its constants fails the whole lift.
    if (tree == nullptr) return false;
    sum = two('+', std::move(sum),
              two('*', number(inner.coefficients[g + 1]), std::move(tree)));
  }
  const et_ptr root = outer_of(t, std::move(sum));
  // The whole outer function becomes one gene, so that gene alone holds every inner gene.
  outer.genes = {karva_gene(root.get())};
  // Large heads and many genes can make a gene longer than a key file
  // holds; such a model could not be saved.
  if (outer.genes[0].symbols.size() >
      static_cast<std::size_t>(k_max_gene_length)) {
    return false;
  }
  // These are placeholders: the model reads y = 0 + 1 * gene until score_outer refits the
  // intercept and slope on y.
  outer.coefficients = {0.0, 1.0};
  outer.rsquare = 0.0;
  return true;
}

linear_model scaled_inner(target_transform t,
                          const linear_model& inner,
                          double b) {
  // Folds the outer slope b into the inner coefficients. per_power scales each coefficient by b,
  // inverse by 1 / b, square by b * b (b = 3 gives 9) and inverse_square by 1 / (b * b); logarithm
  // adds log|b| to the intercept. The last three lose b's sign; lift_to_y rescores the fold to
  // decide.
  linear_model scaled = inner;
  if (t == target_transform::per_power) {
    for (double& c : scaled.coefficients) c *= b;
    return scaled;
  }
  if (t == target_transform::logarithm) {
    scaled.coefficients[0] += std::log(std::fabs(b));
    return scaled;
  }
  double factor = 1.0;
  switch (t) {
    case target_transform::inverse:
      factor = 1.0 / b;
      break;
    case target_transform::square:
      factor = b * b;
      break;
    case target_transform::inverse_square:
      factor = 1.0 / (b * b);
      break;
    case target_transform::per_power:
    case target_transform::logarithm:
      break;
  }
  for (double& c : scaled.coefficients) c *= factor;
  return scaled;
}

bool score_outer(scored_model& m,
                 const data_columns& data,
                 const search_options& s) {
  // Only a single-gene outer model over at least one row can be scored.
  if (m.model.genes.size() != 1 || data.nrows < 1) return false;
  const gene_columns columns(m.model, data, s.functions1.c_str(),
                             s.functions2.c_str());
  const combination_target target =
      make_combination_target(data.target, data.nrows);
  qr_fit qr(1, data.nrows);
  double c[2];
  // Least squares of the real target y on the one gene column: c[0] is the intercept and c[1] the
  // slope.
  const double fitted = qr.fit(columns.columns(), 1, target, c);
  // A zero slope would leave the model constant in the gene, and lift_to_y folds c[1] into the
  // inner coefficients.
  if (!std::isfinite(fitted) || c[1] == 0.0) return false;
  const double error = scored_model_error(columns.columns(), 1, c, target);
  if (!std::isfinite(error)) return false;
  m.model.coefficients = {c[0], c[1]};
  m.model.rsquare = 1.0 - error;
  m.error = error;
  m.size = model_size(m.model);
  return true;
}

bool lift_to_y(const target_function& t,
               const scored_model& inner,
               const search_options& s,
               const data_columns& data,
               scored_model& lifted) {
  if (inner.model.coefficients.empty()) return false;
  // Resets the result so that nothing from a previous lift survives. Only the generation and the
  // transform carry over.
  lifted = scored_model{};
  lifted.generation = inner.generation;
  lifted.found_as = t;
  if (!outer_model(t, inner.model, s, data.nvars, lifted.model) ||
      !score_outer(lifted, data, s)) {
    return false;
  }
  scored_model folded = lifted;
  const linear_model scaled =
      scaled_inner(t.kind, inner.model, lifted.model.coefficients[1]);
  // The same function of the inputs: only rounding tells them apart, and
  // it may move an error near 1e-16, that of a law whose numbers are
  // not quite the law's, by as much again.
  if (outer_model(t, scaled, s, data.nvars, folded.model) &&
      score_outer(folded, data, s) &&
      folded.error <= lifted.error * (1.0 + 1e-6) + k_fold_slack) {
    // The fold is kept unless its error exceeds the unfolded one by more than a millionth of it
    // plus k_fold_slack. With a lifted error of 0.01, anything up to about 0.01000001 is kept.
    lifted = std::move(folded);
  }
  // A rejected fold still leaves the unfolded lift, so the lift succeeds.
  return true;
}

}  // namespace gepfit
