#ifndef GEPFIT_EXPR_RENDER_H_
#define GEPFIT_EXPR_RENDER_H_

#include <functional>
#include <string>

#include "expr/etnode.h"

namespace gepfit {

// The tree as a fully parenthesised infix formula, no newline. The class
// of a node is decided by membership, functions2 first.
std::string et_text(const etnode* node,
                    const char* terminals,
                    const char* functions1,
                    const char* functions2);

// Appends what stands for a terminal in et_text's formula: every node
// whose symbol is in neither function set, given that symbol.
using terminal_writer = std::function<void(std::string& out, char symbol)>;

// et_text appended to `out`, the terminals written by `write_terminal`,
// for callers that name variables or put a formula in their place.
void append_et_text(std::string& out,
                    const etnode* node,
                    const char* functions1,
                    const char* functions2,
                    const terminal_writer& write_terminal);

// The tree in preorder, one node per line, preceded by one dot per level
// of depth (the top call passes depth 0).
std::string et_outline(const etnode* node, int depth = 0);

}  // namespace gepfit

#endif  // GEPFIT_EXPR_RENDER_H_
