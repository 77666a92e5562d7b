#ifndef GEPFIT_KERNELS_HOUSEHOLDER_QR_H_
#define GEPFIT_KERNELS_HOUSEHOLDER_QR_H_

#include "kernels/least_squares.h"

namespace gepfit {

// The Householder QR decomposition of the columns a combination_scratch
// holds, left to right, leaving out each column that the kept columns
// before it make up to within the rank threshold. Factor once with
// compute(), then solve() any number of right-hand sides. The normal
// equations would square the columns' condition number; the reflections
// keep it. Allocates nothing: the factors overwrite the columns in place.
class householder_qr {
 public:
  // The rank threshold (k_rank_threshold unless set): a column whose part
  // outside the span of the kept columns before it is at most this share
  // of its own size is left out. Takes effect at the next compute().
  void set_threshold(double threshold) { threshold_ = threshold; }
  double threshold() const { return threshold_; }

  // Factors the first `nrows` rows (at most scratch.nrows()) of columns 0
  // to g - 1 (g at most k_max_combined) of `scratch` that `kept` marks,
  // and unmarks those it leaves out; size2[j] is column j's sum of
  // squares. Overwrites the columns with the factors; `scratch` must
  // outlive the solves.
  void compute(combination_scratch& scratch,
               int g,
               int nrows,
               const double* size2,
               bool* kept);

  // The number of columns kept: the rank the threshold gives.
  int rank() const { return rank_; }

  // The least-squares coefficients of the vector y (nrows rows,
  // overwritten with Q^T y) on the kept columns: c[j + 1] for column j, 0
  // for a column left out, and c[0] = 0.
  void solve(double* y, double* c) const;

 private:
  double threshold_ = k_rank_threshold;
  combination_scratch* scratch_ = nullptr;
  int g_ = 0;
  int n_ = 0;
  int rank_ = 0;
  int order_[k_max_combined];    // the column of each reflection
  double beta_[k_max_combined];  // R's diagonal
};

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_HOUSEHOLDER_QR_H_
