#ifndef GEPFIT_EXPR_KARVA_H_
#define GEPFIT_EXPR_KARVA_H_

#include "expr/etnode.h"
#include "expr/reading_frame.h"
#include "expr/symbol_classes.h"

namespace gepfit {

// Decodes a gene in Karva notation, breadth first, into an expression tree.
// Reads at most `length` symbols of `gene` (no terminator needed), each
// classed by `classes`. When `count` is given it receives the open reading
// frame length; when the symbols run out with slots open, the number of
// symbols read (all `length` of them). Returns null when the gene has no
// tree: a first symbol in no set, or symbols that run out, which
// `shortfall`, when given, then describes (shortfall_text is what a
// run reports for it). Prints nothing and keeps no state: safe to call
// from many threads at once.
et_ptr build_et(const char* gene,
                int length,
                const symbol_classes& classes,
                int* count,
                karva_shortfall* shortfall);

// build_et over the NUL-terminated sets, classed as symbol_classes says.
et_ptr build_et(const char* gene,
                int length,
                const char* terminals,
                const char* functions1,
                const char* functions2,
                int* count,
                karva_shortfall* shortfall = nullptr);

}  // namespace gepfit

#endif  // GEPFIT_EXPR_KARVA_H_
