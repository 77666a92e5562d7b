// The QR fit on problems whose columns are nearly dependent: the
// accuracy that least squares can have there, and the invariants of a
// least-squares fit on random problems.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kernels/linear_fits.h"
#include "kernels/qr_fit.h"

namespace gepfit {
namespace {

using testing::bit_difference;
using testing::columns;
using testing::combine;
using testing::fit;
using testing::gsl_reference;
using testing::random_coefficient;
using testing::random_columns;

double norm(const std::vector<double>& v) {
  long double s = 0;
  for (double x : v) s += static_cast<long double>(x) * x;
  return static_cast<double>(std::sqrt(s));
}

std::vector<double> centred(const std::vector<double>& v) {
  long double mean = 0;
  for (double x : v) mean += x;
  mean /= v.size();
  std::vector<double> c;
  for (double x : v) c.push_back(static_cast<double>(x - mean));
  return c;
}

// The size of the sum a model evaluates: its terms' sizes over the rows.
double term_size(const fit& f, const columns& x) {
  double size = std::fabs(f.coefficients[0]) * std::sqrt(x.front().size());
  for (std::size_t j = 0; j < x.size(); ++j) {
    size += std::fabs(f.coefficients[j + 1]) * norm(x[j]);
  }
  return size;
}

// A random problem whose columns share a common part to a degree that
// varies from column to column: x_j = offset_j + s_j * base + spread_j *
// own_j, some of them nearly collinear (condition numbers up to ~1e6).
columns related_columns(int g, int n, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> base;
  for (int i = 0; i < n; ++i) base.push_back(u(rng));
  columns x(g);
  for (auto& column : x) {
    const double offset = 10.0 * u(rng);
    const double scale = random_coefficient(rng);
    const double spread = std::pow(10.0, -6.0 * std::fabs(u(rng)));
    for (int i = 0; i < n; ++i) {
      column.push_back(offset + scale * base[i] + spread * u(rng));
    }
  }
  return x;
}

std::vector<double> noisy_target(const columns& x, std::mt19937_64& rng) {
  std::normal_distribution<double> noise(0.0, 0.5);
  std::vector<double> c;
  for (std::size_t j = 0; j <= x.size(); ++j)
    c.push_back(random_coefficient(rng));
  std::vector<double> y;
  for (std::size_t i = 0; i < x.front().size(); ++i) {
    double v = c[0];
    for (std::size_t j = 0; j < x.size(); ++j) v += c[j + 1] * x[j][i];
    y.push_back(v + noise(rng));
  }
  return y;
}

// The residual of a least-squares fit is orthogonal to every column and to
// the intercept's: X^T r is zero but for rounding, which grows with the
// size of the terms the fit adds up.
TEST(QrFitAccuracyTest, ResidualIsOrthogonalToTheColumns) {
  std::mt19937_64 rng(4711);
  for (int trial = 0; trial < 200; ++trial) {
    const int g = 1 + static_cast<int>(rng() % 10);
    const int n = g + 5 + static_cast<int>(rng() % 300);
    SCOPED_TRACE("trial " + std::to_string(trial));
    const columns x = related_columns(g, n, rng);
    const std::vector<double> y = noisy_target(x, rng);
    const fit got = combine(x, y);
    std::vector<double> r;
    for (int i = 0; i < n; ++i) {
      long double model = got.coefficients[0];
      for (int j = 0; j < g; ++j) {
        model += static_cast<long double>(got.coefficients[j + 1]) * x[j][i];
      }
      r.push_back(static_cast<double>(y[i] - model));
    }
    // The size of the sum the residual comes from, column by column.
    double terms = norm(centred(y));
    for (int j = 0; j < g; ++j) {
      terms += std::fabs(got.coefficients[j + 1]) * norm(centred(x[j]));
    }
    long double sum = 0;
    for (double v : r) sum += v;
    EXPECT_LE(std::fabs(static_cast<double>(sum)),
              1e-12 * terms * std::sqrt(n));
    for (int j = 0; j < g; ++j) {
      const std::vector<double> xc = centred(x[j]);
      long double dot = 0;
      for (int i = 0; i < n; ++i) dot += static_cast<long double>(xc[i]) * r[i];
      EXPECT_LE(std::fabs(static_cast<double>(dot)), 1e-12 * norm(xc) * terms)
          << "column " << j;
    }
  }
}

// One more column can only explain more of the target: R-square does not
// fall, whatever the column is.
TEST(QrFitAccuracyTest, AddingAColumnNeverLowersRSquare) {
  std::mt19937_64 rng(8080);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int trial = 0; trial < 300; ++trial) {
    const int g = 1 + static_cast<int>(rng() % 12);
    const int n = g + 4 + static_cast<int>(rng() % 200);
    SCOPED_TRACE("trial " + std::to_string(trial));
    const columns x =
        trial % 2 ? related_columns(g, n, rng) : random_columns(g, n, rng);
    const std::vector<double> y = noisy_target(x, rng);
    const int copied = static_cast<int>(rng() % g);
    std::vector<double> extra;
    for (int i = 0; i < n; ++i) {
      switch (trial % 4) {
        case 0:
          extra.push_back(u(rng));
          break;
        case 1:
          extra.push_back(x[copied][i] * (1 + 1e-7 * u(rng)));
          break;
        case 2:
          extra.push_back(y[i] + 0.01 * u(rng));
          break;
        default:
          extra.push_back(3.0 * x[copied][i] - 1.0);
          break;
      }
    }
    columns more = x;
    more.insert(more.begin() + rng() % (g + 1), extra);
    const fit fewer = combine(x, y);
    const fit all = combine(more, y);
    // R-square rounds with the size of the terms the model adds up, which
    // nearly collinear columns make large (coefficients of 1e5 and more).
    const double rounding =
        1e-14 * (term_size(fewer, x) + term_size(all, more)) / norm(centred(y));
    EXPECT_GE(all.rsquare, fewer.rsquare - rounding);
  }
}

// x, x^2, ..., x^6 fitted to a polynomial: its coefficients come back to
// 1e-9, though the powers' columns are far from orthogonal, the more so
// away from 0 (on [1, 2] the normal equations got them to 2e-3 only).
TEST(QrFitAccuracyTest, RecoversPolynomialCoefficients) {
  const std::vector<double> p{0.5, -1.25, 2.0, 0.75, -3.0, 1.5, 2.25};
  const struct Case {
    const char* name;
    double from, to;  // the range of x
    int n;
    std::vector<double> c;  // of 1, x, ..., x^6
    bool reversed;          // the columns from x^6 down to x
  } cases[] = {
      {"on [-1, 1]", -1, 1, 1001, p, false},
      {"columns reversed", -1, 1, 1001, p, true},
      {"large even terms",
       -1,
       1,
       400,
       {-2.0, 0.1, 8.0, -0.3, -16.0, 0.2, 9.0},
       false},
      {"many rows",
       -1,
       1,
       100000,
       {1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0},
       false},
      {"on [0, 1]", 0, 1, 1001, p, false},
      {"on [1, 2]", 1, 2, 1001, p, false},
      {"on [1, 2], reversed", 1, 2, 1001, p, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    columns x(6);
    std::vector<double> y;
    for (int i = 0; i < c.n; ++i) {
      const double t = c.from + (c.to - c.from) * i / (c.n - 1);
      double power = 1.0, v = c.c[0];
      for (int k = 1; k <= 6; ++k) {
        power *= t;
        x[c.reversed ? 6 - k : k - 1].push_back(power);
        v += c.c[k] * power;
      }
      y.push_back(v);
    }
    const fit got = combine(x, y);
    EXPECT_NEAR(got.coefficients[0], c.c[0], 1e-9);
    for (int k = 1; k <= 6; ++k) {
      EXPECT_NEAR(got.coefficients[c.reversed ? 7 - k : k], c.c[k], 1e-9)
          << "x^" << k;
    }
  }
}

// x and x + eps * noise: the fit tells them apart as well as GSL's
// singular value decomposition does, where the normal equations lose all
// digits at eps = 1e-7.
TEST(QrFitAccuracyTest, NearlyCollinearColumnsAsAccurateAsGsl) {
  std::mt19937_64 rng(1618);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (const double eps : {1e-4, 1e-5, 1e-6, 1e-7}) {
    for (int trial = 0; trial < 20; ++trial) {
      SCOPED_TRACE("eps " + std::to_string(eps) + ", trial " +
                   std::to_string(trial));
      const int n = 50 + static_cast<int>(rng() % 500);
      columns x(3);
      for (int i = 0; i < n; ++i) {
        x[0].push_back(u(rng));
        x[1].push_back(x[0][i] + eps * u(rng));
        x[2].push_back(u(rng));
      }
      const std::vector<double> c{
          random_coefficient(rng), random_coefficient(rng),
          random_coefficient(rng), random_coefficient(rng)};
      std::vector<double> y;
      for (int i = 0; i < n; ++i) {
        y.push_back(c[0] + c[1] * x[0][i] + c[2] * x[1][i] + c[3] * x[2][i]);
      }
      const fit got = combine(x, y);
      const fit want = gsl_reference(x, y);
      for (int j = 0; j <= 3; ++j) {
        const double gsl_error = std::fabs(want.coefficients[j] - c[j]);
        EXPECT_LE(std::fabs(got.coefficients[j] - c[j]),
                  std::max(10.0 * gsl_error, 1e-13 / eps))
            << "c" << j << ": GSL's is off by " << gsl_error;
      }
    }
  }
}

// A column that the others make up exactly gets coefficient 0 and leaves
// the fit without it to the last bit, wherever it stands.
TEST(QrFitAccuracyTest, DependentColumnsGetZero) {
  std::mt19937_64 rng(777);
  for (int trial = 0; trial < 200; ++trial) {
    const int g = 2 + static_cast<int>(rng() % 12);
    const int n = g + 4 + static_cast<int>(rng() % 200);
    SCOPED_TRACE("trial " + std::to_string(trial));
    const columns x = random_columns(g, n, rng);
    const std::vector<double> y = noisy_target(x, rng);
    const int a = static_cast<int>(rng() % g), b = static_cast<int>(rng() % g);
    std::vector<double> dependent;
    for (int i = 0; i < n; ++i) {
      switch (trial % 4) {
        case 0:
          dependent.push_back(x[a][i]);
          break;
        case 1:
          dependent.push_back(-3.0 * x[a][i]);
          break;
        case 2:
          dependent.push_back(x[a][i] + 5.0);
          break;
        default:
          dependent.push_back(2.0 * x[a][i] - 0.5 * x[b][i]);
          break;
      }
    }
    const int at = static_cast<int>(rng() % (g + 1));
    columns more = x;
    more.insert(more.begin() + at, dependent);
    fit got = combine(more, y);
    // Of the columns that make each other up, the last is left out.
    const int last = trial % 4 == 3 ? std::max(a, b) : a;
    const int out = at > last ? at : last + 1;
    EXPECT_EQ(got.coefficients[out + 1], 0.0);
    got.coefficients.erase(got.coefficients.begin() + out + 1);
    if (out == at) {
      EXPECT_EQ(bit_difference(got, combine(x, y)), "");
    }
    // (GSL's own fit of a rank-deficient problem is no reference.)
    EXPECT_NEAR(got.rsquare, gsl_reference(x, y).rsquare, 1e-12);
  }
}

}  // namespace
}  // namespace gepfit
