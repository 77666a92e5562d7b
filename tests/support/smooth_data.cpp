/*
 * Builds a headerless test dataset whose inputs vary smoothly with the row index and whose target
 * follows input 0.
 */
#include "support/smooth_data.h"

#include <cmath>

namespace gepfit::testing {

dataset smooth_data(int nvars, int nrows) {
  dataset data;
  data.nvars = nvars;
  data.nrows = nrows;
  data.ncols = nvars + 1;
  data.columns.resize(nvars);
  for (int i = 0; i < nrows; ++i) {
    for (int k = 0; k < nvars; ++k) {
      data.columns[k].push_back(std::sin(1.3 * i + k) + k);
    }
    // Target is input 0 plus cos(2.1 i).
    data.target.push_back(data.columns[0][i] + std::cos(2.1 * i));
  }
  return data;
}

}  // namespace gepfit::testing
