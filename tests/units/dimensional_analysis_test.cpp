/*
 * Checks analyse_dimensions against exact rational linear algebra. Random trials check the group
 * count, that each group is dimensionless, that the groups are independent, and that a scale
 * exists exactly when the target lies in the inputs' span. Fixed cases pin Coulomb's law and the
 * formatting of monomial_text.
 */
#include "units/dimensional_analysis.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace gepfit {
namespace {

// The dimension of a product of powers of the inputs, exactly.
std::vector<rational> dimension_of(const std::vector<dimension>& inputs,
                                   const std::vector<rational>& exponents) {
  // Sums exponent times base power for each base dimension, so q1^2 with q1 in C (s A) gives s^2
  // A^2.
  std::vector<rational> d(k_base_dimensions, rational(0));
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    for (int b = 0; b < k_base_dimensions; ++b) {
      d[b] = d[b] + exponents[k] * rational(inputs[k][b]);
    }
  }
  return d;
}

std::vector<rational> as_dims(const dimension& d) {
  return {d.begin(), d.end()};
}

// The number of independent vectors among `rows`.
int rank_of(std::vector<std::vector<rational>> rows) {
  // Gaussian elimination on a copy: each column either yields a pivot row, swapped up to position
  // rank, or is skipped when no remaining row is nonzero there; e.g. rows {1,0},{2,0} give rank 1.
  int rank = 0;
  const std::size_t cols = rows.empty() ? 0 : rows[0].size();
  for (std::size_t c = 0; c < cols && rank < static_cast<int>(rows.size());
       ++c) {
    std::size_t p = rank;
    while (p < rows.size() && rows[p][c].zero()) ++p;
    if (p == rows.size()) continue;
    std::swap(rows[rank], rows[p]);
    for (std::size_t r = rank + 1; r < rows.size(); ++r) {
      const rational f = rows[r][c] / rows[rank][c];
      for (std::size_t k = 0; k < cols; ++k) {
        rows[r][k] = rows[r][k] - f * rows[rank][k];
      }
    }
    ++rank;
  }
  return rank;
}

TEST(DimensionalAnalysisTest, GroupsAreDimensionlessIndependentAndComplete) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> exponent(-2, 2), count(1, 7),
      dims_used(1, 4);
  for (int trial = 0; trial < 300; ++trial) {
    const int n = count(rng);
    const int used = dims_used(rng);
    std::vector<dimension> inputs(n);
    for (dimension& d : inputs) {
      // Base dimensions from used onward stay zero, so trials mix sparse and dense dimension
      // vectors.
      for (int b = 0; b < used; ++b) d[b] = exponent(rng);
    }
    dimension target{};
    for (int b = 0; b < used; ++b) target[b] = exponent(rng);
    const dimensional_groups g = analyse_dimensions(inputs, target);
    std::vector<std::vector<rational>> columns;
    for (const dimension& d : inputs) columns.push_back(as_dims(d));
    const int rank = rank_of(columns);
    // Each independent dimension among the inputs removes one freedom, so n inputs of rank r leave
    // n - r groups.
    ASSERT_EQ(static_cast<int>(g.groups.size()), n - rank);
    std::vector<std::vector<rational>> group_rows;
    for (const std::vector<int>& e : g.groups) {
      EXPECT_EQ(dimension_of(inputs, as_rational(e)),
                std::vector<rational>(k_base_dimensions, rational(0)));
      group_rows.push_back(as_rational(e));
    }
    // Full rank among the groups means none is a product of powers of the others.
    EXPECT_EQ(rank_of(group_rows), n - rank);
    // m(x) exists exactly when the target's dimension is in the inputs'
    // span, and then has that dimension.
    columns.push_back(as_dims(target));
    // Appending the target keeps the rank unchanged only when its dimension is a combination of
    // the inputs' dimensions.
    EXPECT_EQ(g.has_scale, rank_of(columns) == rank);
    if (g.has_scale) {
      EXPECT_EQ(dimension_of(inputs, g.scale), as_dims(target));
    }
  }
}

TEST(DimensionalAnalysisTest, CoulombsLawHasOneGroup) {
  // F[N] = q1 q2 / (4 pi eps r^2) over q1[C] q2[C] eps[F/m] r[m].
  const std::vector<dimension> inputs{{0, 0, 1, 1, 0, 0, 0},
                                      {0, 0, 1, 1, 0, 0, 0},
                                      {-3, -1, 4, 2, 0, 0, 0},
                                      {1, 0, 0, 0, 0, 0, 0}};
  const dimensional_groups g =
      analyse_dimensions(inputs, {1, 1, -2, 0, 0, 0, 0});
  ASSERT_TRUE(g.has_scale);
  const auto name = [](int k) {
    return std::vector<std::string>{"q1", "q2", "eps", "r"}[k];
  };
  // Dividing q1^2 (s^2 A^2) by eps r^2 (m^-1 kg^-1 s^4 A^2) leaves m kg s^-2, the newton.
  EXPECT_EQ(monomial_text(g.scale, name), "q1^2/(eps*r^2)");
  ASSERT_EQ(g.groups.size(), 1u);
  EXPECT_EQ(monomial_text(as_rational(g.groups[0]), name), "q2/q1");
}

TEST(DimensionalAnalysisTest, MonomialText) {
  const auto name = [](int k) { return std::string(1, 'a' + k); };
  // Negative exponents move below the bar, fractional ones are parenthesised, and several
  // denominator factors are wrapped in parentheses.
  EXPECT_EQ(monomial_text({rational(1, 2), rational(-3)}, name),
            "a^(1/2)/b^3");
  EXPECT_EQ(monomial_text({rational(0), rational(0)}, name), "1");
  EXPECT_EQ(monomial_text({rational(-1), rational(-1, 3)}, name),
            "1/(a*b^(1/3))");
}

}  // namespace
}  // namespace gepfit
