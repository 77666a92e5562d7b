#ifndef GEPFIT_EXPR_READING_FRAME_H_
#define GEPFIT_EXPR_READING_FRAME_H_

#include <string>

#include "expr/symbol_classes.h"

namespace gepfit {

// Where the reading of a gene fell short: its symbols ran out at position
// `pos`, which is its length `length`, with `open` argument slots still
// unfilled. All zero when nothing fell short.
struct karva_shortfall {
  int pos = 0;
  int length = 0;
  int open = 0;

  bool happened() const { return open > 0; }
};

// What reading a gene in Karva notation comes to.
struct reading_frame {
  // The open reading frame: the prefix of the gene that its tree uses; 0
  // when the gene has no tree (a first symbol in no set, or symbols that
  // run out).
  int length = 0;
  // Set when the symbols ran out; a first symbol in no set is no shortfall.
  karva_shortfall shortfall;
};

// Reads the first `length` symbols of `gene` breadth first, as the decoder
// does, without building a tree: each symbol fills one argument slot and
// opens as many as it takes. Reads nothing at or beyond `length`.
reading_frame read_frame(const char* gene,
                         int length,
                         const symbol_classes& classes);

// The length of a gene's open reading frame, or 0 when it has no tree.
inline int open_reading_frame(const char* gene,
                              int length,
                              const symbol_classes& classes) {
  return read_frame(gene, length, classes).length;
}

// What a run reports for a gene whose symbols ran out:
// "pos=.., len=.., count=.." and "ERROR!", each on its own line.
std::string shortfall_text(const karva_shortfall& shortfall);

}  // namespace gepfit

#endif  // GEPFIT_EXPR_READING_FRAME_H_
