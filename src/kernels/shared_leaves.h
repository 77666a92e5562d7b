#ifndef GEPFIT_KERNELS_SHARED_LEAVES_H_
#define GEPFIT_KERNELS_SHARED_LEAVES_H_

#include <cstddef>
#include <vector>

#include "kernels/columns.h"
#include "kernels/flat_program.h"

namespace gepfit {

// The function nodes whose operands are all inputs (sin(a), a^b, ...) that
// several frames of a generation hold. Each such node is computed once,
// over every row, and the frames read its values as they read an input
// column: the same operation on the same values, so the same bits, but a
// library call per row less for every frame after the first.
//
// A generation counts its frames' nodes (count), has the most worthwhile
// computed within a fixed memory budget (compute), then rewrites each
// frame before evaluating it (apply) and evaluates over view().
class shared_leaves {
 public:
  explicit shared_leaves(const data_columns& data);

  // The bytes it holds for data of `nrows` rows.
  static double bytes(int nrows);

  // Forgets the counts of the generation before.
  void begin();
  // Counts the nodes of `program` that could be shared.
  void count(const flat_program& program);
  // Chooses the nodes that two or more frames hold, those that save most
  // first, as many as the budget holds, and computes them on `threads`
  // threads.
  void compute(int threads);
  // Turns the nodes of `program` that were computed into terminals that
  // read their columns in view().
  void apply(flat_program& program) const;

  // The inputs, then a column per computed node. Valid until the next
  // compute().
  const data_columns& view() const { return view_; }
  // How many nodes the last compute() computed.
  int computed() const { return static_cast<int>(chosen_.size()); }

 private:
  // The key of node i when it is a function node whose operands are
  // terminals, or -1.
  int key_of(const flat_program& program, int i) const;

  const data_columns& data_;
  int max_columns_;
  std::vector<int> counts_;     // by key
  std::vector<int> touched_;    // the keys counted this generation
  std::vector<int> column_of_;  // by key: its column in view_, or -1
  std::vector<int> chosen_;     // the keys computed, by column
  std::vector<double> values_;  // max_columns_ columns of nrows values
  std::vector<double> zeros_;   // the missing operand of one-operand nodes
  std::vector<const double*> columns_;
  data_columns view_;
};

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_SHARED_LEAVES_H_
