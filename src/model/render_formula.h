#ifndef GEPFIT_MODEL_RENDER_FORMULA_H_
#define GEPFIT_MODEL_RENDER_FORMULA_H_

#include <string>

#include "expr/etnode.h"

namespace gepfit {

// How a formula writes one function node: `before`, the first operand,
// `between`, the second operand, `after`.
struct node_form {
  std::string before;
  std::string between;
  std::string after;
  // False leaves the second operand out: the node ignores it.
  bool two_operands = true;
  // The operands are written without the outer group of the style (a
  // form with delimiters of its own takes them bare).
  bool bare_operands = false;
  // The text is the style's group around the operands: written bare, it
  // loses its opening and closing.
  bool group = false;
  // When set, the node is written as this text instead (a function that
  // computes a constant); its operands are still walked, then dropped.
  const char* replacement = nullptr;
};

// What a formula makes of the nodes of a tree.
class formula_style {
 public:
  virtual ~formula_style() = default;
  // The text of an absent operand.
  virtual std::string missing() const = 0;
  // Appends the text of terminal `node`; `bare` asks for it without the
  // outer group, when it is one.
  virtual void terminal(const etnode& node,
                        bool bare,
                        std::string& out) const = 0;
  // The form of a function node.
  virtual node_form form(const etnode& node) const = 0;
  // The group that bare operands and grouped forms drop.
  virtual std::string group_open() const { return ""; }
  virtual std::string group_close() const { return ""; }
  // When above 0, a subexpression nested this many functions deep is
  // handed to hoist, and the text it returns stands for it from then on.
  virtual int max_nesting() const { return 0; }
  virtual std::string hoist(std::string expression) const { return expression; }
};

// Appends the formula of `tree` to `out`. Each node is written by its
// kind in the tree: a terminal as the style's terminal, a function node
// in the form the style gives it. The whole formula is written into `out`,
// so its cost grows with its length alone.
void write_formula(const etnode* tree,
                   const formula_style& style,
                   std::string& out);

}  // namespace gepfit

#endif  // GEPFIT_MODEL_RENDER_FORMULA_H_
