#ifndef GEPFIT_ISLANDS_INTERNAL_DIMENSION_CHECK_H_
#define GEPFIT_ISLANDS_INTERNAL_DIMENSION_CHECK_H_

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "kernels/flat_program.h"

namespace gepfit {

// An input's whole exponents of the seven SI base units.
using unit_dimension = std::array<int, 7>;

// A node's dimension: known, in sixths of a base unit's exponent so that
// square and cube roots stay whole; free, when a number in it can give it
// any; or none, when no dimension makes it consistent.
struct node_dimension {
  enum kind_t { known, free, none } kind = known;
  unit_dimension sixths{};
  bool varies = false;  // it reads an input
};

// Tells whether a decoded gene can be a formula of physical quantities of
// the inputs' dimensions: the operands of + and - alike, the arguments of
// sin, cos, exp and log and an exponent that varies with the inputs
// dimensionless. A number may take whatever dimension makes its place
// consistent, as the coefficient before the gene does for the gene.
// Holds its working memory, so that checking allocates nothing.
class dimension_check {
 public:
  // With `root`, a gene must also have that dimension.
  explicit dimension_check(std::vector<unit_dimension> inputs,
                           std::optional<unit_dimension> root = {})
      : inputs_(std::move(inputs)), root_(root) {}

  // Terminals of columns past the inputs' count are numbers.
  bool consistent(const flat_program& program);

 private:
  std::vector<unit_dimension> inputs_;
  std::optional<unit_dimension> root_;
  std::vector<node_dimension> scratch_;
};

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_DIMENSION_CHECK_H_
