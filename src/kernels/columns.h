#ifndef GEPFIT_KERNELS_COLUMNS_H_
#define GEPFIT_KERNELS_COLUMNS_H_

namespace gepfit {

// The observations one pass works on, read in place and unchanged during
// the pass: nvars input columns of nrows values (column k is terminal k)
// and the target column. Owns nothing.
struct data_columns {
  const char* terminals = "";              // one letter per input variable
  const double* const* columns = nullptr;  // nvars pointers to the columns
  const double* target = nullptr;
  int nrows = 0;
  int nvars = 0;
};

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_COLUMNS_H_
