#ifndef GEPFIT_KERNELS_FLAT_PROGRAM_H_
#define GEPFIT_KERNELS_FLAT_PROGRAM_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "expr/operations.h"
#include "expr/reading_frame.h"
#include "expr/symbol_classes.h"

namespace gepfit {

// One node of a flat program. The nodes stand in Karva order (breadth
// first, the gene's own order), so the arguments of a node follow it: its
// first argument is node first_arg and its second, if any, the next one.
struct flat_node {
  operation op = operation::zero;  // for a function node
  int arity = 0;                   // 0 for a terminal
  int first_arg = 0;               // for a function node
  int column = 0;                  // for a terminal: its input variable
  int slot = 0;  // for a function node below the root: its scratch block
};

// A decoded open reading frame. Holds room for the longest gene of a pass,
// so decoding allocates nothing.
struct flat_program {
  std::vector<flat_node> nodes;  // the first `size` are in use
  int size = 0;
  int slots = 0;  // function nodes below the root

  explicit flat_program(int gene_length)
      : nodes(static_cast<std::size_t>(gene_length)) {}
};

// Decodes the first `orf_length` symbols of a gene, a length that
// open_reading_frame gave for it, into `program`.
void decode_flat(const char* gene,
                 int orf_length,
                 const symbol_classes& classes,
                 flat_program& program);

// Gives each constant that `program` reads (a terminal of column `first`,
// as decoding leaves it) a column of its own, in reading (Karva) order:
// constant k then reads column first + k, which is filled with value_of(k)
// in its first `rows` rows, at `numbers + k * stride`. Returns how many
// constants the program reads.
template <class ValueOf>
int wire_constants(flat_program& program,
                   int first,
                   double* numbers,
                   std::size_t stride,
                   int rows,
                   ValueOf value_of) {
  int k = 0;
  for (int n = 0; n < program.size; ++n) {
    flat_node& node = program.nodes[n];
    if (node.arity != 0 || node.column != first) continue;
    node.column = first + k;
    std::fill_n(numbers + static_cast<std::size_t>(k) * stride, rows,
                value_of(k));
    ++k;
  }
  return k;
}

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_FLAT_PROGRAM_H_
