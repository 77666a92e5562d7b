#ifndef GEPFIT_KERNELS_FLAT_EVAL_H_
#define GEPFIT_KERNELS_FLAT_EVAL_H_

#include <vector>

#include "kernels/columns.h"
#include "kernels/fast_math.h"
#include "kernels/flat_program.h"

namespace gepfit {

// One thread's working memory for the flat evaluator: a block of values for
// each function node below the root, a block of zeros for the missing
// operand of one-operand nodes, and `outputs` arrays for the root's values
// on every row, so that several programs' values can be fitted together.
// Allocated once per pass and reused for every program.
class flat_scratch {
 public:
  // Room for programs of up to max_slots slots over nrows rows.
  flat_scratch(int max_slots, int nrows, int outputs = 1);

  // The bytes such a scratch holds.
  static double bytes(int max_slots, int nrows, int outputs = 1);

  int block_rows() const { return block_rows_; }
  int max_slots() const { return max_slots_; }
  double* slot(int k) {
    return slots_.data() + static_cast<std::size_t>(k) * block_rows_;
  }
  const double* zeros() const { return zeros_.data(); }
  int outputs() const { return outputs_; }
  double* output(int k = 0) {
    return output_.data() + static_cast<std::size_t>(k) * nrows_;
  }

 private:
  int max_slots_;
  int block_rows_;
  int nrows_;
  int outputs_;
  std::vector<double> slots_;
  std::vector<double> zeros_;
  std::vector<double> output_;
};

// The values of `program` on every row of `data`, the same bits that
// eval_etnode gives for the decoded tree row by row; a terminal reads its
// column in place. Points into the column when the root is a terminal,
// otherwise into scratch.output(k); valid until that output is used again.
// Allocates nothing. With math_path::fast, the transcendental functions
// are the fast path's (kernels/fast_math.h) and the bits may differ.
const double* evaluate_flat(const flat_program& program,
                            const data_columns& data,
                            flat_scratch& scratch,
                            int k = 0,
                            math_path path = math_path::exact);

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_FLAT_EVAL_H_
