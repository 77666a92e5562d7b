/*
 * Checks whether a flattened expression program's units agree. Each node gets a node_dimension:
 * exponents stored in sixths so that square and cube roots stay whole numbers, a kind (known, free
 * for a fitted constant that can take any unit, none once units clash), and a flag for whether it
 * depends on an input. consistent walks the nodes from last to first so that operands are set
 * before the nodes that use them, combines them with apply, and checks the root against root_ when
 * both are known.
 */
#include "islands/internal/dimension_check.h"

#include "expr/operations.h"

namespace gepfit {
namespace {

bool is_pure(const node_dimension& d) {
  // A free value can take the unit of a pure number, so it counts as pure; a known value is pure
  // only when every exponent is 0.
  if (d.kind == node_dimension::free) return true;
  for (const int e : d.sixths) {
    if (e != 0) return false;
  }
  return d.kind == node_dimension::known;
}

node_dimension pure(bool varies) {
  node_dimension d;
  d.varies = varies;
  return d;
}

node_dimension of_kind(node_dimension::kind_t kind, bool varies) {
  node_dimension d;
  d.kind = kind;
  d.varies = varies;
  return d;
}

// The dimension `d` times `num`/`den`, free where it is not whole.
node_dimension scaled(node_dimension d, int num, int den) {
  // Only a known unit can be scaled. For a square root of a length (sixths 6), 6*1 % 2 is 0, so
  // the result is 3. A second root would give 3 % 2 != 0, so the node turns free. The exponents
  // already changed are dropped with the returned free value.
  if (d.kind != node_dimension::known) return d;
  for (int& e : d.sixths) {
    if ((e * num) % den != 0) return of_kind(node_dimension::free, d.varies);
    e = e * num / den;
  }
  return d;
}

node_dimension sum(const node_dimension& a, const node_dimension& b) {
  const bool varies = a.varies || b.varies;
  // A clash anywhere below stays a clash; a free side takes the other side's unit.
  if (a.kind == node_dimension::none || b.kind == node_dimension::none) {
    return of_kind(node_dimension::none, varies);
  }
  if (a.kind == node_dimension::free) return {b.kind, b.sixths, varies};
  if (b.kind == node_dimension::free) return {a.kind, a.sixths, varies};
  if (a.sixths != b.sixths) return of_kind(node_dimension::none, varies);
  return {a.kind, a.sixths, varies};
}

node_dimension product(const node_dimension& a,
                       const node_dimension& b,
                       int sign) {
  const bool varies = a.varies || b.varies;
  // A free factor makes the whole product free, since its constant can absorb any unit. Otherwise
  // the exponents add for multiply (sign 1) and subtract for divide (sign -1).
  if (a.kind == node_dimension::none || b.kind == node_dimension::none) {
    return of_kind(node_dimension::none, varies);
  }
  if (a.kind == node_dimension::free || b.kind == node_dimension::free) {
    return of_kind(node_dimension::free, varies);
  }
  node_dimension d = a;
  d.varies = varies;
  for (std::size_t k = 0; k < d.sixths.size(); ++k) {
    d.sixths[k] += sign * b.sixths[k];
  }
  return d;
}

// a^b: b must be a pure number; a base with a dimension only under an
// exponent that is a number alone, which its coefficient then absorbs.
node_dimension power(const node_dimension& a, const node_dimension& b) {
  const bool varies = a.varies || b.varies;
  if (a.kind == node_dimension::none || !is_pure(b)) {
    return of_kind(node_dimension::none, varies);
  }
  if (is_pure(a) && a.kind == node_dimension::known) return pure(varies);
  // A dimensioned or free base under a constant exponent can have its unit absorbed by the
  // coefficient. Under an exponent that varies, only a free base survives.
  if (!b.varies) return of_kind(node_dimension::free, varies);
  return of_kind(a.kind == node_dimension::free ? node_dimension::free
                                                : node_dimension::none,
                 varies);
}

// sin, cos, exp, log: a pure number of a pure number.
node_dimension transcendental(const node_dimension& a) {
  if (!is_pure(a)) return of_kind(node_dimension::none, a.varies);
  return pure(a.varies);
}

node_dimension apply(operation op,
                     const node_dimension& a,
                     const node_dimension& b) {
  switch (op) {
    case operation::add:
    case operation::subtract:
      return sum(a, b);
    case operation::multiply:
      return product(a, b, 1);
    case operation::divide:
      return product(a, b, -1);
    case operation::power:
      return power(a, b);
    case operation::absolute:
    case operation::round:
      // Absolute value and rounding keep their operand's unit.
      return a;
    case operation::square_root:
      return scaled(a, 1, 2);
    case operation::cube_root:
      return scaled(a, 1, 3);
    case operation::cosine:
    case operation::sine:
    case operation::exponential:
    case operation::logarithm:
      return transcendental(a);
    case operation::zero:
      break;
  }
  // A zero op, or any op not listed above, gives a free value that does not vary.
  return of_kind(node_dimension::free, false);
}

}  // namespace

bool dimension_check::consistent(const flat_program& program) {
  // Input columns below nvars have units in inputs_; columns past them are constants.
  const int nvars = static_cast<int>(inputs_.size());
  // Karva order puts every node's operands after it.
  if (scratch_.size() < static_cast<std::size_t>(program.size)) {
    // scratch_ only grows, so repeated calls reuse it.
    scratch_.resize(static_cast<std::size_t>(program.size));
  }
  std::vector<node_dimension>& dims = scratch_;
  for (int i = program.size - 1; i >= 0; --i) {
    const flat_node& node = program.nodes[i];
    node_dimension& d = dims[i];
    d = node_dimension{};
    if (node.arity == 0) {
      if (node.column < nvars) {
        for (std::size_t k = 0; k < d.sixths.size(); ++k) {
          // Whole exponents become sixths: a unit of exponent 1 is stored as 6.
          d.sixths[k] = 6 * inputs_[node.column][k];
        }
        d.varies = true;
      } else {
        d.kind = node_dimension::free;
      }
      continue;
    }
    const node_dimension& a = dims[node.first_arg];
    // A one-operand op passes its operand twice; the second copy is ignored.
    d = apply(node.op, a, node.arity == 2 ? dims[node.first_arg + 1] : a);
  }
  const node_dimension& top = dims[0];
  // With no required root unit, or a root that is not known, only a clash fails.
  if (top.kind != node_dimension::known || !root_) {
    return top.kind != node_dimension::none;
  }
  for (std::size_t k = 0; k < top.sixths.size(); ++k) {
    // root_ holds whole exponents, so they are scaled to sixths before the compare.
    if (top.sixths[k] != 6 * (*root_)[k]) return false;
  }
  return true;
}

}  // namespace gepfit
