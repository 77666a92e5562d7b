#ifndef GEPFIT_ISLANDS_INTERNAL_MULTIGENE_EVAL_H_
#define GEPFIT_ISLANDS_INTERNAL_MULTIGENE_EVAL_H_

#include <optional>
#include <vector>

#include "expr/symbol_classes.h"
#include "islands/internal/dimension_check.h"
#include "islands/internal/multigene.h"
#include "islands/internal/row_batch.h"
#include "kernels/columns.h"
#include "kernels/fast_math.h"
#include "kernels/flat_eval.h"
#include "kernels/flat_program.h"
#include "kernels/gram_fit.h"
#include "kernels/least_squares.h"

namespace gepfit {

// The score of a chromosome of the extended search.
struct multigene_score {
  // Of the least-squares combination of its genes: the share of the
  // target's variance it leaves unexplained, and 1 minus that.
  double error = 0.0;
  double rsquare = 0.0;
  // What selection minimises: the error, at least k_rounding_floor (below it the
  // difference is rounding), times 1 + parsimony * size, so that at equal
  // accuracy the smaller model wins. Infinite for a NaN error.
  double key = 0.0;
  int size = 0;  // the symbols of the genes with a nonzero coefficient
};

// An error as selection compares it: at least k_rounding_floor (below it the
// difference is rounding), infinite for NaN; the selection key of a model
// of no size.
double floored_error(double error);

// The selection key of an error and a size.
double selection_key(double error, int size, double parsimony);

// Scores chromosomes on one thread: evaluates each gene with the flat
// evaluator, each constant terminal reading a column that holds its
// number, and fits the genes' values to the target. Holds all its working
// memory, so that scoring allocates nothing.
//
// The search ranks models with `path` (kernels/fast_math.h) on the rows of
// `batch` when it is given and active, otherwise on every row; score_exact
// scores on every row with the exact path, the bits that are printed, saved,
// predicted and exported.
class multigene_evaluator {
 public:
  multigene_evaluator(const multigene_layout& layout,
                      const data_columns& data,
                      const combination_target& target,
                      math_path path = math_path::exact,
                      const row_batch* batch = nullptr);

  // Scores chromosome i of `pool` for ranking and writes its
  // genes.size() + 1 coefficients.
  multigene_score score(const genome_pool& pool,
                        int i,
                        double parsimony,
                        double* coefficients);
  // Scores it on every row with the exact path.
  multigene_score score_exact(const genome_pool& pool,
                              int i,
                              double parsimony,
                              double* coefficients);

  // Evaluates the genes of chromosome i of `pool` on the ranking rows:
  // entry g of the result holds gene g's value on each, valid until the
  // next evaluation.
  const double* const* evaluate_genes(const genome_pool& pool, int i);

  // Whether ranking reads a batch of the rows, and the batch's draw.
  bool batched() const { return batch_ != nullptr && batch_->active(); }
  long batch_version() const { return batched() ? batch_->version() : 0; }

  // The target of the ranking rows.
  const combination_target& target() const {
    return batched() ? batch_->target() : target_;
  }
  // The fits of the genes' values: the ranking fit, with the exact one
  // (fits().qr()) on the same memory.
  gram_fit& fits() { return fits_; }
  // The arithmetic ranking uses.
  math_path path() const { return path_; }

  // For the benchmarks: with timing on, the seconds spent evaluating genes
  // and fitting them, and the function nodes evaluated times their rows.
  struct work_clock {
    double evaluate_seconds = 0.0;
    double fit_seconds = 0.0;
    double node_rows = 0.0;
  };
  void set_timing(bool on) { timing_ = on; }
  const work_clock& clock() const { return clock_; }

  // The length of gene g's open reading frame in the last evaluated
  // chromosome.
  int frame(int g) const { return frames_[g]; }
  // Gene g's values on every row in the last scored chromosome; valid
  // until the next score.
  const double* output(int g) const { return outputs_[g]; }

 private:
  const double* const* evaluate_on(const genome_pool& pool,
                                   int i,
                                   const data_columns& data,
                                   math_path path);
  // Room for `rows` rows: the ranking rows' at first, every row's once
  // a model is scored on them, so that a search whose models are scored
  // elsewhere never fills columns of every row.
  void make_room(int rows);
  // Fits the genes' values: by the Gram fit on the fast path, by the QR
  // fit on the exact one.
  multigene_score fit(const combination_target& target,
                      math_path path,
                      double parsimony,
                      double* coefficients);

  const multigene_layout& layout_;
  const data_columns& data_;
  const combination_target& target_;
  math_path path_;
  const row_batch* batch_;
  symbol_classes classes_;
  flat_program program_;
  flat_scratch scratch_;
  gram_fit fits_;
  std::vector<const double*> columns_;  // the inputs, then the constants
  int room_rows_ = -1;
  std::vector<double> numbers_;  // a column per constant terminal
  std::vector<double> zeros_;
  std::vector<const double*> outputs_;
  std::vector<int> frames_;
  // The dimension check of the layout's units; none without them.
  std::optional<dimension_check> dimensions_;
  bool timing_ = false;
  work_clock clock_;
};

// Chromosome i with its coefficients as a model, keeping only the genes
// with a nonzero coefficient.
linear_model make_model(const genome_pool& pool,
                        int i,
                        const double* coefficients,
                        double error);

// The symbol classes of a layout's genes.
symbol_classes layout_classes(const multigene_layout& layout);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_MULTIGENE_EVAL_H_
