#include "kernels/flat_eval.h"

#include <algorithm>
#include <cassert>

#include "kernels/block_kernels.h"
#include "kernels/fast_math.h"

namespace gepfit {
namespace {

// Rows per block: the blocks of a typical program stay in the first-level
// cache. Very long genes get shorter blocks, so that scratch stays bounded.
constexpr int k_block_rows = 256;
constexpr long k_slot_budget = 1L << 17;  // doubles of slot blocks per thread

int block_rows_for(int max_slots) {
  if (max_slots <= 0) return k_block_rows;
  const long rows = std::min<long>(k_block_rows, k_slot_budget / max_slots);
  return static_cast<int>(std::max<long>(rows & ~1L, 2));
}

// Where node i's values on the current block are: a terminal reads its
// column, a function node its slot.
const double* values_of(const flat_node& node,
                        const data_columns& data,
                        flat_scratch& scratch,
                        int begin) {
  if (node.arity == 0) return data.columns[node.column] + begin;
  return scratch.slot(node.slot);
}

using block_kernel =
    void (*)(operation, const double*, const double*, double*, int);

// Computes the function nodes of rows [begin, begin + n), the last node
// first, so that every argument is ready before its node; the root's values
// go to `root_out`.
void evaluate_block(const flat_program& program,
                    const data_columns& data,
                    flat_scratch& scratch,
                    int begin,
                    int n,
                    double* root_out,
                    block_kernel apply) {
  for (int i = program.size - 1; i >= 0; --i) {
    const flat_node& node = program.nodes[i];
    if (node.arity == 0) continue;
    const flat_node* args = &program.nodes[node.first_arg];
    const double* a = values_of(args[0], data, scratch, begin);
    const double* b = node.arity == 2 ? values_of(args[1], data, scratch, begin)
                                      : scratch.zeros();
    double* out = i == 0 ? root_out : scratch.slot(node.slot);
    apply(node.op, a, b, out, n);
  }
}

}  // namespace

flat_scratch::flat_scratch(int max_slots, int nrows, int outputs)
    : max_slots_(std::max(max_slots, 0)),
      block_rows_(block_rows_for(max_slots)),
      nrows_(nrows),
      outputs_(std::max(outputs, 1)),
      slots_(static_cast<std::size_t>(max_slots_) * block_rows_),
      zeros_(static_cast<std::size_t>(block_rows_), 0.0),
      output_(static_cast<std::size_t>(nrows) * outputs_) {}

double flat_scratch::bytes(int max_slots, int nrows, int outputs) {
  const double block = block_rows_for(max_slots);
  return sizeof(double) * (std::max(max_slots, 0) * block + block +
                           static_cast<double>(nrows) * std::max(outputs, 1));
}

const double* evaluate_flat(const flat_program& program,
                            const data_columns& data,
                            flat_scratch& scratch,
                            int k,
                            math_path path) {
  assert(program.slots <= scratch.max_slots());
  assert(k >= 0 && k < scratch.outputs());
  const flat_node& root = program.nodes[0];
  if (root.arity == 0) return data.columns[root.column];
  double* output = scratch.output(k);
  const int nrows = data.nrows;
  const block_kernel apply =
      path == math_path::fast ? apply_block_fast : apply_block;
  for (int begin = 0; begin < nrows; begin += scratch.block_rows()) {
    const int n = std::min(scratch.block_rows(), nrows - begin);
    evaluate_block(program, data, scratch, begin, n, output + begin, apply);
  }
  return output;
}

}  // namespace gepfit
