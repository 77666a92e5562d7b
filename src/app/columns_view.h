#ifndef GEPFIT_APP_COLUMNS_VIEW_H_
#define GEPFIT_APP_COLUMNS_VIEW_H_

#include <string>
#include <vector>

#include "data/dataset.h"
#include "expr/limits.h"
#include "kernels/columns.h"

namespace gepfit {

// What either search reads of the dataset: its columns in place, through a list
// of pointers to them, and the letters that name them. Valid while the
// dataset is unchanged.
class columns_view {
 public:
  explicit columns_view(const dataset& data)
      : data_(data), terminals_(make_terminals(data.nvars)) {
    for (const auto& column : data.columns) columns_.push_back(column.data());
  }

  data_columns get() const {
    return {terminals_.c_str(), columns_.data(), data_.target.data(),
            data_.nrows, data_.nvars};
  }

 private:
  const dataset& data_;
  std::string terminals_;
  std::vector<const double*> columns_;
};

}  // namespace gepfit

#endif  // GEPFIT_APP_COLUMNS_VIEW_H_
