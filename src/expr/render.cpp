/*
 * Writes expression trees as text. append_et_text recurses into a fully parenthesised infix
 * formula and leaves terminals to a writer the caller supplies. et_text passes a writer that
 * writes each symbol as itself. et_outline lists the nodes in preorder, with dots for depth.
 */
#include "expr/render.h"

#include "expr/symbol_set.h"
#include "expr/symbol_table.h"

namespace gepfit {
// The form follows set membership rather than the node's kind, so a
// terminal that is also a function symbol prints as a function.
void append_et_text(std::string& out,
                    const etnode* node,
                    const char* functions1,
                    const char* functions2,
                    const terminal_writer& write_terminal) {
  if (node == nullptr) return;
  const auto write = [&](const etnode* child) {
    append_et_text(out, child, functions1, functions2, write_terminal);
  };
  // functions2 is tested first, so a symbol in both sets prints infix; an absent operand writes
  // nothing, so '+' with only a left child a gives "(a+)".
  if (in_set(functions2, node->symbol)) {
    out += '(';
    write(node->left.get());
    out += node->symbol;
    write(node->right.get());
    out += ')';
  } else if (in_set(functions1, node->symbol)) {
    if (const char* name = one_operand_name(node->symbol)) out += name;
    out += '(';
    write(node->left.get());
    out += ')';
  } else {
    write_terminal(out, node->symbol);
  }
}

std::string et_text(const etnode* node,
                    const char* /*terminals*/,
                    const char* functions1,
                    const char* functions2) {
  std::string out;
  append_et_text(out, node, functions1, functions2,
                 [](std::string& text, char symbol) { text += symbol; });
  return out;
}

std::string et_outline(const etnode* node, int depth) {
  if (node == nullptr) return "";
  // Depth 2 puts two dots before the symbol, as in "..a".
  std::string out(static_cast<std::size_t>(depth), '.');
  out += node->symbol;
  out += '\n';
  out += et_outline(node->left.get(), depth + 1);
  out += et_outline(node->right.get(), depth + 1);
  return out;
}

}  // namespace gepfit
