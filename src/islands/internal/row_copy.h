#ifndef GEPFIT_ISLANDS_INTERNAL_ROW_COPY_H_
#define GEPFIT_ISLANDS_INTERNAL_ROW_COPY_H_

#include <vector>

#include "islands/internal/island_random.h"
#include "kernels/columns.h"
#include "kernels/least_squares.h"

namespace gepfit {

// Some rows of the data copied into columns of their own, with their
// target, so that they are read like the data. Its memory is allocated
// once: the view stays valid across fills.
class row_copy {
 public:
  // Room for `take` rows of the data's inputs.
  row_copy(const data_columns& data, int take);
  row_copy(const row_copy&) = delete;
  row_copy& operator=(const row_copy&) = delete;

  // Copies the data's `rows`, as many as the room taken.
  void fill(const data_columns& data, const std::vector<int>& rows);

  const data_columns& data() const { return view_; }
  const combination_target& target() const { return target_; }

 private:
  std::vector<std::vector<double>> columns_;
  std::vector<const double*> pointers_;
  std::vector<double> y_;
  data_columns view_;
  combination_target target_;
};

// Draws rows.size() of the rows 0 .. order.size() - 1 into `rows`,
// ascending: the first places of a partial Fisher-Yates shuffle of
// `order`, the working list; every row, in order, when rows.size() is no
// less, without drawing.
void draw_rows(island_random& random,
               std::vector<int>& order,
               std::vector<int>& rows);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_ROW_COPY_H_
