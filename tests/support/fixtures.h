#ifndef GEPFIT_TESTS_EVOLVE_FIXTURES_H_
#define GEPFIT_TESTS_EVOLVE_FIXTURES_H_

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernels/columns.h"

namespace gepfit::testing {

// Input columns and a target, kept alive for a data_columns view.
struct table {
  std::string terminals;
  std::vector<std::vector<double>> columns;  // one per terminal
  std::vector<double> target;

  int nrows() const { return static_cast<int>(target.size()); }

  // The inputs of row i, as the tree walk reads them.
  std::vector<double> row(int i) const {
    std::vector<double> values;
    for (const auto& column : columns) values.push_back(column[i]);
    return values;
  }

  // A view of the columns, valid while the table lives and keeps them. It
  // points through a list that each call refreshes, so that a copied table
  // is viewed through its own columns.
  data_columns view() const {
    column_list.clear();
    for (const auto& column : columns) column_list.push_back(column.data());
    return {terminals.c_str(), column_list.data(), target.data(), nrows(),
            static_cast<int>(terminals.size())};
  }

  mutable std::vector<const double*> column_list;
};

// nrows rows of nvars inputs spread over [-2, 3), target = f(row).
inline table make_table(int nvars,
                        int nrows,
                        const std::function<double(const double*)>& f) {
  table t;
  t.columns.resize(nvars);
  for (int k = 0; k < nvars; ++k) t.terminals.push_back(char('a' + k));
  for (int i = 0; i < nrows; ++i) {
    std::vector<double> row;
    for (int k = 0; k < nvars; ++k) {
      row.push_back(std::fmod(0.37 * i * (k + 1) + 0.11 * k, 5.0) - 2.0);
      t.columns[k].push_back(row.back());
    }
    t.target.push_back(f(row.data()));
  }
  return t;
}

// The rows of `t` listed, in their order.
inline table rows_of(const table& t, const std::vector<int>& rows) {
  table part;
  part.terminals = t.terminals;
  part.columns.resize(t.columns.size());
  for (const int i : rows) {
    for (std::size_t k = 0; k < t.columns.size(); ++k) {
      part.columns[k].push_back(t.columns[k][i]);
    }
    part.target.push_back(t.target[i]);
  }
  return part;
}

// m = m0 / sqrt(1 - v^2/c^2) over m0, v and c: the sum of genes
// approximates it, while 1/y^2 is the sum 1/m0^2 - v^2/(m0 c)^2.
inline table relativistic_mass(int rows) {
  table t = make_table(3, rows, [](const double*) { return 0.0; });
  for (int i = 0; i < rows; ++i) {
    const double m0 = 1.0 + std::fmod(0.618 * i, 4.0);
    const double v = 1.0 + std::fmod(0.414 * i, 1.0);
    const double c = 3.0 + std::fmod(0.732 * i, 7.0);
    t.columns[0][i] = m0;
    t.columns[1][i] = v;
    t.columns[2][i] = c;
    t.target[i] = m0 / std::sqrt(1.0 - v * v / (c * c));
  }
  return t;
}

}  // namespace gepfit::testing

#endif  // GEPFIT_TESTS_EVOLVE_FIXTURES_H_
