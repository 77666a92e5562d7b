#ifndef GEPFIT_TESTS_KERNELS_MONOMIALS_H_
#define GEPFIT_TESTS_KERNELS_MONOMIALS_H_

// Data whose target is a product of powers of its inputs, for the tests of
// the product-of-powers fit and of the genes written from it.

#include <cmath>
#include <random>
#include <vector>

#include "kernels/power_law.h"
#include "support/fixtures.h"

namespace gepfit::testing {

// The exponents a law of physics has: -3 to 3, halves and thirds.
inline const std::vector<simple_exponent> k_exponents = {
    {-3, 1}, {-2, 1}, {-1, 1}, {0, 1},  {1, 1}, {2, 1}, {3, 1},
    {1, 2},  {-1, 2}, {1, 3},  {-1, 3}, {3, 2}, {-2, 3}};

// Rows of inputs drawn from [low, high) and y = k * prod x_i^e_i.
inline table monomial_table(const std::vector<simple_exponent>& e,
                            double k,
                            int nrows,
                            std::mt19937& rng,
                            double low = 0.5,
                            double high = 4.0) {
  std::uniform_real_distribution<double> draw(low, high);
  table t;
  t.columns.resize(e.size());
  for (std::size_t j = 0; j < e.size(); ++j) t.terminals.push_back('a' + j);
  for (int i = 0; i < nrows; ++i) {
    double y = k;
    for (std::size_t j = 0; j < e.size(); ++j) {
      const double x = draw(rng);
      t.columns[j].push_back(x);
      y *= std::pow(x, e[j].value());
    }
    t.target.push_back(y);
  }
  return t;
}

}  // namespace gepfit::testing

#endif  // GEPFIT_TESTS_KERNELS_MONOMIALS_H_
