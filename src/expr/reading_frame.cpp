/*
 * Measures a Karva gene without building its tree, and formats the report for a gene whose symbols
 * run out.
 */
#include "expr/reading_frame.h"

namespace gepfit {

reading_frame read_frame(const char* gene,
                         int length,
                         const symbol_classes& classes) {
  if (length < 1) return {};
  int open = classes.root_arity(gene[0]);
  if (open < 0) return {};
  int pos = 1;
  while (open > 0) {
    if (pos >= length) return {0, {pos, length, open}};
    // Each symbol fills one slot and opens its arity: "+ab" gives open 2, 1, 0, so length 3.
    open += classes.body_arity(gene[pos]) - 1;
    ++pos;
  }
  return {pos, {}};
}

std::string shortfall_text(const karva_shortfall& shortfall) {
  return "pos=" + std::to_string(shortfall.pos) +
         ", len=" + std::to_string(shortfall.length) +
         ", count=" + std::to_string(shortfall.open) + "\nERROR!\n";
}

}  // namespace gepfit
