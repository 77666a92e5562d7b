/*
 * Finds dimensionless groups of the inputs and, where one exists, a product of inputs with the
 * target's dimension. Exact Gauss-Jordan elimination of the exponent matrix, with one row per base
 * dimension, gives the inputs' rank. analyse_dimensions walks subsets of that many inputs in
 * lexicographic order, and choice expresses the other inputs and the target through each subset.
 * The choice whose exponents weigh least is kept.
 */
#include "units/dimensional_analysis.h"

#include <cstdlib>
#include <limits>
#include <numeric>
#include <optional>

namespace gepfit {
namespace {

using matrix = std::vector<std::vector<rational>>;  // by row

// Gauss-Jordan elimination of the first `lead` columns of `a`, in place;
// the pivots' columns in order. A column without a pivot is skipped.
std::vector<int> reduce(matrix& a, int lead) {
  std::vector<int> pivots;
  std::size_t row = 0;
  for (int col = 0; col < lead && row < a.size(); ++col) {
    std::size_t p = row;
    while (p < a.size() && a[p][col].zero()) ++p;
    // No nonzero entry at or below `row` means the column depends on earlier pivots.
    if (p == a.size()) continue;
    std::swap(a[row], a[p]);
    const rational head = a[row][col];
    // With the pivot made 1, subtracting f times its row clears the column in every other row,
    // above as well as below.
    for (rational& v : a[row]) v = v / head;
    for (std::size_t r = 0; r < a.size(); ++r) {
      if (r == row || a[r][col].zero()) continue;
      const rational f = a[r][col];
      for (std::size_t c = 0; c < a[r].size(); ++c) {
        a[r][c] = a[r][c] - f * a[row][c];
      }
    }
    pivots.push_back(col);
    ++row;
  }
  return pivots;
}

// The base dimensions' rows over the chosen columns, then `extra`.
matrix rows_of(const std::vector<dimension>& columns,
               const std::vector<dimension>& extra) {
  matrix a(k_base_dimensions);
  for (int d = 0; d < k_base_dimensions; ++d) {
    for (const dimension& c : columns) a[d].emplace_back(c[d]);
    for (const dimension& c : extra) a[d].emplace_back(c[d]);
  }
  return a;
}

// Whole exponents in lowest terms, the same ratios as `v`.
std::vector<int> whole(const std::vector<rational>& v) {
  std::int64_t l = 1;
  // (1/2, -1) gives l = 2 and (1, -2); (2, -4) gives g = 2 and (1, -2).
  for (const rational& r : v) l = std::lcm(l, r.den);
  std::int64_t g = 0;
  for (const rational& r : v) g = std::gcd(g, r.num * (l / r.den));
  std::vector<int> out;
  for (const rational& r : v) {
    out.push_back(static_cast<int>(r.num * (l / r.den) / (g == 0 ? 1 : g)));
  }
  return out;
}

int weight(const std::vector<rational>& v) {
  int w = 0;
  // Each exponent weighs |num| + den - 1: a whole exponent e weighs |e|, and 1/2 weighs 2.
  for (const rational& r : v) w += static_cast<int>(std::abs(r.num) + r.den - 1);
  return w;
}

// The groups and m(x) that choosing `basis` as the spanning inputs gives;
// none when they do not span the inputs' dimensions.
std::optional<dimensional_groups> choice(const std::vector<dimension>& inputs,
                                         const dimension& target,
                                         const std::vector<int>& basis,
                                         int& cost) {
  const int n = static_cast<int>(inputs.size());
  const int r = static_cast<int>(basis.size());
  std::vector<dimension> chosen, others;
  std::vector<int> free;
  for (int k = 0, b = 0; k < n; ++k) {
    // basis is ascending, so one pass splits the inputs; the target then goes last among the other
    // columns.
    if (b < r && basis[b] == k) {
      chosen.push_back(inputs[k]);
      ++b;
    } else {
      others.push_back(inputs[k]);
      free.push_back(k);
    }
  }
  others.push_back(target);
  matrix a = rows_of(chosen, others);
  // Fewer than r pivots means the chosen inputs are dependent; with all r pivots, pivot i sits in
  // row i and column i.
  if (static_cast<int>(reduce(a, r).size()) != r) return std::nullopt;
  dimensional_groups g;
  cost = 0;
  for (std::size_t j = 0; j < free.size(); ++j) {
    std::vector<rational> e(n);
    e[free[j]] = 1;
    // Negating the other input's coefficients on the basis makes the product dimensionless:
    // velocity with basis length and time gives velocity * length^-1 * time.
    for (int i = 0; i < r; ++i) e[basis[i]] = rational(0) - a[i][r + j];
    g.groups.push_back(whole(e));
    cost += weight(as_rational(g.groups.back()));
  }
  const int last = r + static_cast<int>(free.size());
  g.has_scale = true;
  // The target is reachable only if elimination left zeros in its column below the pivot rows.
  for (int i = r; i < k_base_dimensions; ++i) {
    g.has_scale = g.has_scale && a[i][last].zero();
  }
  if (g.has_scale) {
    g.scale.assign(n, rational(0));
    // The scale exponents stay rational and are not made whole.
    for (int i = 0; i < r; ++i) g.scale[basis[i]] = a[i][last];
    cost += weight(g.scale);
  }
  return g;
}

// Enough choices for a table of a dozen inputs in three dimensions.
constexpr int k_most_choices = 5000;

}  // namespace

std::vector<rational> as_rational(const std::vector<int>& exponents) {
  return {exponents.begin(), exponents.end()};
}

dimensional_groups analyse_dimensions(const std::vector<dimension>& inputs,
                                      const dimension& target) {
  const int n = static_cast<int>(inputs.size());
  matrix all = rows_of(inputs, {});
  const int rank = static_cast<int>(reduce(all, n).size());
  std::vector<int> basis(rank);
  std::iota(basis.begin(), basis.end(), 0);
  dimensional_groups best;
  int best_cost = std::numeric_limits<int>::max();
  for (int tried = 0; tried < k_most_choices; ++tried) {
    int cost = 0;
    if (std::optional<dimensional_groups> g =
            choice(inputs, target, basis, cost);
        g && cost < best_cost) {
      best = std::move(*g);
      best_cost = cost;
    }
    // The next choice of `rank` inputs in lexicographic order.
    int i = rank - 1;
    while (i >= 0 && basis[i] == n - rank + i) --i;
    if (i < 0) break;
    ++basis[i];
    for (int j = i + 1; j < rank; ++j) basis[j] = basis[j - 1] + 1;
  }
  return best;
}

std::string monomial_text(const std::vector<rational>& exponents,
                          const std::function<std::string(int)>& name) {
  std::string up, down;
  int downs = 0;
  for (std::size_t k = 0; k < exponents.size(); ++k) {
    const rational e = exponents[k];
    if (e.zero()) continue;
    // Negative exponents go below the line by their magnitude; an exponent of 1 is left unwritten,
    // and a fractional one is put in parentheses.
    const rational size = e.num < 0 ? rational(-e.num, e.den) : e;
    std::string factor = name(static_cast<int>(k));
    if (!(size == rational(1))) {
      factor += size.whole() ? "^" + rational_text(size)
                             : "^(" + rational_text(size) + ")";
    }
    std::string& side = e.num < 0 ? down : up;
    if (!side.empty()) side += '*';
    side += factor;
    if (e.num < 0) ++downs;
  }
  if (up.empty()) up = "1";
  if (downs == 0) return up;
  // Several divisors are put in parentheses, as in x^2/(y*z); with nothing above the line the
  // result is 1/y, and with every exponent 0 it is 1.
  return up + "/" + (downs > 1 ? "(" + down + ")" : down);
}

}  // namespace gepfit
