#ifndef GEPFIT_TESTS_EVOLVE_LINEAR_FITS_H_
#define GEPFIT_TESTS_EVOLVE_LINEAR_FITS_H_

// Least-squares problems for the tests of the fits, and GSL's
// solution of them to compare with.

#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit.h>
#include <gsl/gsl_vector.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kernels/qr_fit.h"
#include "support/random_genes.h"

namespace gepfit::testing {

using columns = std::vector<std::vector<double>>;

struct fit {
  double rsquare;
  std::vector<double> coefficients;  // the intercept first
};

inline fit combine(const columns& x, const std::vector<double>& y) {
  const combination_target target =
      make_combination_target(y.data(), static_cast<int>(y.size()));
  std::vector<const double*> pointers;
  for (const auto& column : x) pointers.push_back(column.data());
  qr_fit qr(static_cast<int>(x.size()), static_cast<int>(y.size()));
  fit f;
  // A value no fit gives, so that an unwritten coefficient shows.
  f.coefficients.assign(x.size() + 1, 12345.0);
  f.rsquare = 1.0 - qr.fit(pointers.data(), static_cast<int>(x.size()), target,
                           f.coefficients.data());
  return f;
}

// GSL's least squares (by singular values) with a column of ones for the
// intercept; R-square from its residual sum of squares.
inline fit gsl_reference(const columns& x, const std::vector<double>& y) {
  const std::size_t n = y.size();
  const std::size_t p = x.size() + 1;
  gsl_matrix* design = gsl_matrix_alloc(n, p);
  gsl_vector* target = gsl_vector_alloc(n);
  gsl_vector* c = gsl_vector_alloc(p);
  gsl_matrix* cov = gsl_matrix_alloc(p, p);
  gsl_multifit_linear_workspace* work = gsl_multifit_linear_alloc(n, p);
  for (std::size_t i = 0; i < n; ++i) {
    gsl_matrix_set(design, i, 0, 1.0);
    for (std::size_t j = 1; j < p; ++j) {
      gsl_matrix_set(design, i, j, x[j - 1][i]);
    }
    gsl_vector_set(target, i, y[i]);
  }
  double chisq = 0.0;
  gsl_multifit_linear(design, target, c, cov, &chisq, work);
  double mean = 0.0;
  for (double v : y) mean += v / n;
  double tss = 0.0;
  for (double v : y) tss += (v - mean) * (v - mean);
  fit f{1.0 - chisq / tss, {}};
  for (std::size_t j = 0; j < p; ++j)
    f.coefficients.push_back(gsl_vector_get(c, j));
  gsl_multifit_linear_free(work);
  gsl_matrix_free(cov);
  gsl_vector_free(c);
  gsl_vector_free(target);
  gsl_matrix_free(design);
  return f;
}

// Empty when two fits have the same bits, else the first difference.
inline std::string bit_difference(const fit& got, const fit& want) {
  if (bits(got.rsquare) != bits(want.rsquare)) {
    return "R-square " + std::to_string(got.rsquare) + " instead of " +
           std::to_string(want.rsquare);
  }
  for (std::size_t j = 0; j < want.coefficients.size(); ++j) {
    if (bits(got.coefficients[j]) != bits(want.coefficients[j])) {
      return "c" + std::to_string(j) + " " +
             std::to_string(got.coefficients[j]) + " instead of " +
             std::to_string(want.coefficients[j]);
    }
  }
  return "";
}

// Columns of n values spread around offsets, independent of each other.
inline columns random_columns(int g, int n, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> spread(-3.0, 3.0);
  columns x(g);
  for (auto& column : x) {
    const double offset = 4.0 * spread(rng);
    for (int i = 0; i < n; ++i) column.push_back(offset + spread(rng));
  }
  return x;
}

// A coefficient away from zero, of either sign.
inline double random_coefficient(std::mt19937_64& rng) {
  const double magnitude = std::uniform_real_distribution<double>(0.5, 4)(rng);
  return rng() % 2 ? magnitude : -magnitude;
}

// y = c0 + sum of c[j + 1] * x[j] over the columns `used`, plus noise.
inline std::vector<double> target_of(const columns& x,
                                     const std::vector<double>& c,
                                     const std::vector<int>& used,
                                     double noise,
                                     std::mt19937_64& rng) {
  std::normal_distribution<double> error(0.0, noise);
  std::vector<double> y;
  for (std::size_t i = 0; i < x.front().size(); ++i) {
    double v = c[0];
    for (int j : used) v += c[j + 1] * x[j][i];
    y.push_back(noise > 0 ? v + error(rng) : v);
  }
  return y;
}

inline std::vector<int> all_of(int g) {
  std::vector<int> used(g);
  for (int j = 0; j < g; ++j) used[j] = j;
  return used;
}

}  // namespace gepfit::testing

#endif  // GEPFIT_TESTS_EVOLVE_LINEAR_FITS_H_
