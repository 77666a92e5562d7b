#include "expr/symbol_classes.h"

namespace gepfit {

symbol_classes::symbol_classes(const char* terminals,
                               const char* functions1,
                               const char* functions2) {
  // Later sets first, so that the earlier set wins for a symbol in two.
  // The terminator is in no set: a NUL symbol takes two operands in the
  // body and has no reading first.
  body_arity_.fill(2);
  root_arity_.fill(-1);
  for (const char* p = functions2; *p != '\0'; ++p) root_arity_[index(*p)] = 2;
  for (const char* p = functions1; *p != '\0'; ++p) {
    body_arity_[index(*p)] = 1;
    root_arity_[index(*p)] = 1;
  }
  for (int k = 0; terminals[k] != '\0'; ++k) {
    const unsigned char s = index(terminals[k]);
    if (body_arity_[s] == 0) continue;  // an earlier position holds it
    body_arity_[s] = 0;
    root_arity_[s] = 0;
    column_[s] = k;
  }
}

}  // namespace gepfit
