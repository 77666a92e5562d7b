#ifndef GEPFIT_DATA_DATASET_H_
#define GEPFIT_DATA_DATASET_H_

#include <string>
#include <vector>

namespace gepfit {

// The observations of a data file, stored by column so that an evaluator
// reads one variable over many rows from consecutive doubles. Variable k
// is the one terminal letter k names. Appending a variable adds a column.
struct dataset {
  std::vector<double> target;                // nrows values
  std::vector<std::vector<double>> columns;  // nvars columns of nrows values
  int nrows = 0;
  int nvars = 0;
  int ncols = 0;  // fields counted on the first line
  bool has_header = false;
  std::vector<std::string> names;  // ncols header fields when has_header
  // The units of the named columns as the header wrote them, `F[N]`, once
  // the extended search has read them; empty when the header gives none.
  std::vector<std::string> units;
};

}  // namespace gepfit

#endif  // GEPFIT_DATA_DATASET_H_
