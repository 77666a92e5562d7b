#ifndef GEPFIT_KERNELS_GRAM_FIT_H_
#define GEPFIT_KERNELS_GRAM_FIT_H_

#include "kernels/gram_cholesky.h"
#include "kernels/least_squares.h"
#include "kernels/qr_fit.h"

namespace gepfit {

// qr_fit's fit (same arguments, same rules) for ranking models, at a
// fraction of its passes over the rows: one pass forms the Gram matrix of
// the centred columns and their products with the target, block by block
// of rows that stay in the first-level cache; a Cholesky factorisation
// solves it, and one more pass refines the solution once by the residuals'
// products with the columns, which gives back the digits the normal
// equations lose. Deterministic: the result depends only on the values.
//
// It takes only the decisions that the QR fit would take alike, and hands
// every other problem to the QR fit, whose result it then returns bit for
// bit. The rule: each decision of the fit compares a size with a bound
// (a column's centred size with what its mean gives it, its part outside
// the span of the kept columns before it with the rank threshold, a term
// with the target's spread); the Gram fit decides only where the size lies
// k_decision_margin times or more beyond the bound, past what the rounding
// of either fit can move. It keeps a column only when its Cholesky pivot
// also shows that the normal equations solve it well, and leaves one out
// as dependent only after measuring, on the rows, how far it lies from the
// kept columns before it. Both fits therefore always have the same rank.
class gram_fit {
 public:
  // How far beyond a bound of the rules a size must lie for the Gram fit
  // to decide. The two fits' sizes differ by their rounding: a column's
  // distance from the others by about n eps of its size (2e-10 at 10^6
  // rows, against the threshold's 1e-8); the centred size of a column
  // constant but for 1e-9 of its mean by its mean's rounding, a few per
  // cent at 10^6 rows at worst; a term by eps times the terms' sizes and
  // the condition number, far below the bound's 1e-9 of the target's
  // spread unless the columns are nearly dependent.
  static constexpr double k_decision_margin = 2.0;

  // Room for fits of up to `max_columns` columns of up to `nrows` rows.
  gram_fit(int max_columns, int nrows);

  // As qr_fit::fit, with the QR fit's rank threshold.
  double fit(const double* const* x,
             int g,
             const combination_target& target,
             double* coefficients);

  // Of the last fit, whichever of the two gave it.
  fit_info info() const { return handed_over_ ? qr_.info() : info_; }
  int rank() const;
  bool kept(int j) const {
    return handed_over_ ? qr_.kept(j) : cholesky_.kept(j);
  }
  const double* residuals() const { return qr_.residuals(); }
  // Whether the last fit was handed to the QR fit.
  bool handed_over() const { return handed_over_; }

  // The QR fit, on the same memory: the exact fit beside the ranking one.
  // A fit by either leaves the other's results stale.
  qr_fit& qr() { return qr_; }
  int max_columns() const { return qr_.max_columns(); }

 private:
  enum class pruning { none, some, undecided };

  bool form(const double* const* x, int g, const combination_target& target);
  bool keep_varying(int n);
  bool solve_refined(const combination_target& target, double* c);
  bool drop_dependent(int j, int n);
  pruning prune(const combination_target& target, const double* c);
  double hand_over(const double* const* x,
                   int g,
                   const combination_target& target,
                   double* c);

  qr_fit qr_;  // its scratch holds the centred columns of both fits
  gram_cholesky cholesky_;
  double mean_[k_max_combined];
  double rhs_[k_max_combined];
  const double* const* x_ = nullptr;  // the columns of the current fit
  int g_ = 0;
  bool handed_over_ = false;
  fit_info info_ = fit_info::success;
};

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_GRAM_FIT_H_
