#ifndef GEPFIT_KERNELS_QR_FIT_H_
#define GEPFIT_KERNELS_QR_FIT_H_

#include "kernels/householder_qr.h"
#include "kernels/least_squares.h"

namespace gepfit {

// The least-squares fit y ~ c[0] + c[1] x1 + ... + c[G] xG of a target on
// G columns by Householder QR of the centred columns: the exact fit, whose
// models the searches report. Holds its working memory; allocates nothing
// per fit. One object per thread.
class qr_fit {
 public:
  // Room for fits of up to `max_columns` columns (at most k_max_combined)
  // of up to `nrows` rows.
  qr_fit(int max_columns, int nrows);

  // The rank threshold of the decomposition (see householder_qr).
  void set_threshold(double threshold) { qr_.set_threshold(threshold); }
  double threshold() const { return qr_.threshold(); }

  // Fits target.y on the g columns x[0..g-1] (g at most max_columns, each
  // of target.nrows rows, which may be fewer than the room). The rules of
  // least_squares.h apply: a column constant but for rounding, one that
  // the kept columns before it make up to within the threshold, and one
  // whose term is negligible (the rest are then fitted again) are left out
  // with coefficient 0. Writes g + 1 coefficients and returns the share of
  // the target's variance left unexplained, RSS / TSS = 1 - R-square, with
  // RSS summed over the residuals of the model evaluated as a model is,
  // c[0] + c[1] x1 + ... left to right; kept apart from 1 it does not
  // round away near an exact fit. A column with a value that is not finite
  // gives NaN and all coefficients 0; a fit that is not finite gives NaN.
  double fit(const double* const* x,
             int g,
             const combination_target& target,
             double* coefficients);

  // Why the last fit gave NaN, or success.
  fit_info info() const { return info_; }
  // The number of columns the last fit combined, and whether it combined
  // column j.
  int rank() const;
  bool kept(int j) const { return facts_.kept[j]; }
  // After a fit that is not NaN, the residuals y - model of its model
  // evaluated as a model is (target.nrows values).
  const double* residuals() const { return scratch_.target_work(); }

  int max_columns() const { return scratch_.columns(); }

 private:
  friend class gram_fit;  // which works in the same memory

  // What the fit knows of its columns besides their values.
  struct column_facts {
    double mean[k_max_combined];
    double size2[k_max_combined];  // the centred sum of squares
    bool kept[k_max_combined];     // combined in the fit
  };

  void centre(const double* const* x, int g, int n);
  void factor_and_solve(int g, const combination_target& target, double* c);

  combination_scratch scratch_;
  householder_qr qr_;
  column_facts facts_;
  int g_ = 0;
  fit_info info_ = fit_info::success;
};

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_QR_FIT_H_
