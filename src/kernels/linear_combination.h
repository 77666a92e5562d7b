#ifndef GEPFIT_KERNELS_LINEAR_COMBINATION_H_
#define GEPFIT_KERNELS_LINEAR_COMBINATION_H_

#include <vector>

namespace gepfit {

// The most columns one fit combines.
constexpr int k_max_combined = 16;

// One thread's working memory for linear_combination: room for the
// centred columns of up to `columns` genes over `nrows` rows, and for the
// target reduced with them. Allocated once and reused.
class combination_scratch {
 public:
  combination_scratch(int columns, int nrows);

  double* column(int j) {
    return q_.data() + static_cast<std::size_t>(j) * nrows_;
  }
  double* target_work() { return column(columns_); }
  // After a finite linear_combination, the residuals y - model of the
  // model it fitted, evaluated as a model is (see there).
  const double* residuals() { return target_work(); }
  int columns() const { return columns_; }

 private:
  int columns_;
  int nrows_;
  std::vector<double> q_;
};

// The target a search fits, with what every fit of it needs.
struct combination_target {
  const double* y = nullptr;
  int nrows = 0;
  double mean = 0.0;
  double tss = 0.0;             // the total sum of squares about the mean
  std::vector<double> centred;  // y - mean
};

combination_target make_combination_target(const double* y, int nrows);

// After a fit of the centred columns, sets c[0] so that the model passes
// through the means (`mean` holds the columns'), and writes the residuals
// of the model evaluated as a model is, c[0] then each kept term added in
// turn, to scratch.target_work(), which it returns. Both fits score their
// models on these residuals.
const double* combination_residuals(const double* const* x,
                                    int g,
                                    const double* mean,
                                    const bool* kept,
                                    const combination_target& target,
                                    combination_scratch& scratch,
                                    double* c);

// The least-squares fit y ~ c[0] + c[1] x1 + ... + c[G] xG of the target on
// G columns, by Householder QR of the centred columns (the normal
// equations would square their condition number): a column that adds less
// than 1e-8 of its own size to the ones before it, or whose centred size
// is below 1e-9 of what its mean gives it (a constant but for rounding),
// is left out with coefficient 0, and so is a column whose term is below
// 1e-9 of the target's spread (the rest are then fitted again).
// Writes G + 1 coefficients and returns the share of the target's variance
// left unexplained, RSS / TSS = 1 - R-square, with RSS summed over the
// residuals of the model evaluated as a model is, c[0] + c[1] x1 + ...
// left to right; kept apart from 1 it does not round away near an exact
// fit. A column with a value that is not finite gives NaN and all
// coefficients 0; a fit that is not finite gives NaN. G is at most
// k_max_combined.
double linear_combination(const double* const* x,
                          int g,
                          const combination_target& target,
                          combination_scratch& scratch,
                          double* coefficients);

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_LINEAR_COMBINATION_H_
