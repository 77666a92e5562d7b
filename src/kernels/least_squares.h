#ifndef GEPFIT_KERNELS_LEAST_SQUARES_H_
#define GEPFIT_KERNELS_LEAST_SQUARES_H_

// What every least-squares fit of the project shares: the rules that
// decide which columns a fit combines, the target it fits, its working
// memory and the reasons a fit fails. The fits themselves: qr_fit (the
// exact one, for reporting), gram_fit (the fast one, for ranking, which
// hands to qr_fit whatever it cannot decide alike) and the product of
// powers (power_law.h), all on householder_qr or gram_cholesky.

#include <cstddef>
#include <vector>

namespace gepfit {

// The most columns one fit combines.
constexpr int k_max_combined = 16;

// The rules of a fit, the one place that sets them.
//
// The rank threshold, which householder_qr takes unless set otherwise: a
// column whose part outside the span of the columns kept before it is at
// most this share of its own size is left out. A column that the others
// make up exactly keeps, after the reflections, rounding of at most about
// n eps of its size (2e-10 at 10^6 rows, typically sqrt(n) eps = 2e-13),
// and genes that compute one function in two ways differ by rounding of
// the same order; columns that really differ, by 1e-7 of their size, stay
// apart, with coefficients good to about eps / 1e-8.
constexpr double k_rank_threshold = 1e-8;
// A column whose centred size is at most this share of the size its mean
// gives it is constant but for rounding: centring projects the intercept's
// column out, and the same rule as for the other columns applies.
constexpr double k_constant_threshold = 1e-9;
// A term whose size is at most this share of the target's spread is
// noise: it is left out and the rest fitted again.
constexpr double k_negligible_term = 1e-9;

// Why a fit gave no model.
enum class fit_info {
  success,
  // A column holds an infinity or a NaN, or sums past the range.
  not_finite_column,
  // The fit or its error is not finite (a target without spread, an
  // overflow on the way).
  not_finite_fit,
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

// Working memory of a fit: room for up to `columns` columns of `nrows`
// rows and for one more, the target's work column. Allocated once and
// reused by every fit.
class combination_scratch {
 public:
  combination_scratch(int columns, int nrows);

  double* column(int j) {
    return q_.data() + static_cast<std::size_t>(j) * nrows_;
  }
  double* target_work() { return column(columns_); }
  const double* target_work() const {
    return q_.data() + static_cast<std::size_t>(columns_) * nrows_;
  }
  int columns() const { return columns_; }
  int nrows() const { return nrows_; }

 private:
  int columns_;
  int nrows_;
  std::vector<double> q_;
};

// Whether a column with centred sum of squares `size2` and mean `mean`
// over `nrows` rows varies by more than rounding (k_constant_threshold).
bool varies(double size2, double mean, int nrows);

// Whether a term of coefficient `c` on a column of centred sum of squares
// `size2` is noise against a target of total sum of squares `tss`
// (k_negligible_term).
bool negligible(double c, double size2, double tss);

// After a fit of the centred columns, sets c[0] so that the model passes
// through the means (`mean` holds the columns'), and writes the residuals
// of the model evaluated as a model is, c[0] then each kept term added in
// turn, to scratch.target_work(), which it returns. Every fit scores its
// model on these residuals.
const double* combination_residuals(const double* const* x,
                                    int g,
                                    const double* mean,
                                    const bool* kept,
                                    const combination_target& target,
                                    combination_scratch& scratch,
                                    double* c);

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_LEAST_SQUARES_H_
