/*
 * Decodes a gene's reading frame into flat nodes in gene order. Each function node is linked to
 * its arguments, and each one below the root gets a scratch slot.
 */
#include "kernels/flat_program.h"

#include <cassert>

#include "expr/symbol_table.h"

namespace gepfit {

void decode_flat(const char* gene,
                 int orf_length,
                 const symbol_classes& classes,
                 flat_program& program) {
  assert(orf_length >= 1 &&
         orf_length <= static_cast<int>(program.nodes.size()));
  int next_arg = 1;
  program.slots = 0;
  for (int i = 0; i < orf_length; ++i) {
    const char symbol = gene[i];
    flat_node& node = program.nodes[i];
    node.arity =
        i == 0 ? classes.root_arity(symbol) : classes.body_arity(symbol);
    if (node.arity == 0) {
      node.column = classes.column(symbol);
      continue;
    }
    node.op = operation_of(symbol);
    // Arguments are handed out in gene order. For *+abc, * takes nodes 1 and 2, and + takes nodes
    // 3 and 4.
    node.first_arg = next_arg;
    next_arg += node.arity;
    // The root gets no slot, because its values go to the caller's output.
    if (i > 0) node.slot = program.slots++;
  }
  program.size = orf_length;
}

}  // namespace gepfit
