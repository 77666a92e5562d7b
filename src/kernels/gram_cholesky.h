#ifndef GEPFIT_KERNELS_GRAM_CHOLESKY_H_
#define GEPFIT_KERNELS_GRAM_CHOLESKY_H_

#include "kernels/least_squares.h"

namespace gepfit {

// The Cholesky factorisation G = L L^T of the kept part of a Gram matrix
// (the products of centred columns), left to right. The factorisation
// stops at a column whose pivot, the squared size of its part outside the
// span of the kept columns before it, is too small to trust; its caller
// decides (drop() or give up) and resumes. Factor once, then solve() any
// number of right-hand sides. Allocates nothing.
class gram_cholesky {
 public:
  // Starts a matrix of g columns (at most k_max_combined), all kept.
  void reset(int g);

  // The lower triangle (k <= j) of the Gram matrix and the kept columns:
  // set before factor().
  double& gram(int j, int k) { return gram_[j][k]; }
  double gram(int j, int k) const { return gram_[j][k]; }
  bool& kept(int j) { return kept_[j]; }
  bool kept(int j) const { return kept_[j]; }

  // Factors the kept columns from `from` on (those before it are done),
  // up to the first column whose pivot is not above `share` of its
  // squared size, which it returns; g when every column is factored.
  int factor(int from, double share);

  // The squared size of column j's part outside the span of the kept
  // columns before it, as the factorisation stopped at it.
  double pivot(int j) const { return pivot_[j]; }

  // After factor() stopped at column j: the coefficients b[k] that make up
  // column j best from the kept columns k < j, 0 for the others.
  void projection(int j, double* b) const;

  // Leaves out column j, at which factor() stopped.
  void drop(int j) { kept_[j] = false; }

  // Solves G c = rhs over the kept columns, once factor() returned g:
  // c[j + 1] for column j, 0 for a column left out.
  void solve(const double* rhs, double* c) const;

 private:
  int g_ = 0;
  double gram_[k_max_combined][k_max_combined];
  double l_[k_max_combined][k_max_combined];
  double pivot_[k_max_combined];
  bool kept_[k_max_combined];
};

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_GRAM_CHOLESKY_H_
