/*
 * Writes an expression tree as text in whatever notation a formula_style chooses. A recursive walk
 * appends each node's before text, its operands and its after text directly to the output. It then
 * reshapes that text in place by cutting back to saved positions. This lets a node drop its second
 * operand, swap in replacement text, shed its group delimiters when written bare, or hand a
 * too-deeply-nested subexpression to hoist.
 */
#include "model/render_formula.h"

#include <algorithm>
#include <string_view>

namespace gepfit {
namespace {

class formula_walk {
 public:
  formula_walk(const formula_style& style, std::string& out)
      : style_(style),
        out_(out),
        open_(style.group_open()),
        close_(style.group_close()),
        max_nesting_(style.max_nesting()) {}

  // Writes `node`; returns the functions nested below and including it
  // since the last hoisted subexpression.
  int write(const etnode* node, bool bare) {
    if (node == nullptr) {
      out_ += style_.missing();
      return 0;
    }
    if (node->kind == k_terminal) {
      style_.terminal(*node, bare, out_);
      return 0;
    }
    const node_form form = style_.form(*node);
    const std::size_t start = out_.size();
    // Delimiters are stripped only when the caller asks for bare text and the form is a group; min
    // guards forms shorter than the delimiters.
    const bool strip = bare && form.group;
    std::string_view before = form.before;
    std::string_view after = form.after;
    if (strip) {
      before.remove_prefix(std::min(open_.size(), before.size()));
      after.remove_suffix(std::min(close_.size(), after.size()));
    }
    out_ += before;
    const int a = write(node->left.get(), form.bare_operands);
    if (form.two_operands) out_ += form.between;
    const std::size_t second = out_.size();
    const int b = write(node->right.get(), form.bare_operands);
    // The right operand still counts toward the nesting, but its text is removed.
    if (!form.two_operands) out_.resize(second);
    out_ += after;
    if (form.replacement != nullptr) {
      out_.resize(start);
      out_ += form.replacement;
    }
    // With max_nesting 2, a function over a function reaches 2 and is hoisted; returning 0 makes
    // its parent count afresh.
    const int nesting = 1 + std::max(a, b);
    if (max_nesting_ > 0 && nesting >= max_nesting_) {
      std::string expression = out_.substr(start);
      out_.resize(start);
      out_ += style_.hoist(std::move(expression));
      return 0;
    }
    return nesting;
  }

 private:
  const formula_style& style_;
  std::string& out_;
  const std::string open_;
  const std::string close_;
  const int max_nesting_;
};

}  // namespace

void write_formula(const etnode* tree,
                   const formula_style& style,
                   std::string& out) {
  formula_walk(style, out).write(tree, false);
}

}  // namespace gepfit
