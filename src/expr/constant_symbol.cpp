/*
 * Counts occurrences of k_constant_symbol in a symbol prefix; a length of zero or less gives 0.
 */
#include "expr/constant_symbol.h"

namespace gepfit {

int count_constants(const char* symbols, int length) {
  int count = 0;
  for (int i = 0; i < length; ++i) {
    if (symbols[i] == k_constant_symbol) ++count;
  }
  return count;
}

}  // namespace gepfit
