#ifndef GEPFIT_GEPKEY_MODEL_DATA_H_
#define GEPFIT_GEPKEY_MODEL_DATA_H_

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/table_reader.h"

namespace gepfit {

// Reads the data file `path` with gepfit's rules, never asking: when the
// file has more input columns than options.max_inputs, the first ones are
// taken. Says nothing on success; prints why it cannot read the file on
// `err` and returns nothing.
std::optional<dataset> read_data(const std::string& path,
                                 const table_options& options,
                                 std::FILE* err);

// What becomes of the target of a data file.
enum class target_use {
  none,    // the file has none: every column is an input
  unread,  // the file has one, but it is not needed
  shown,   // the file has one, shown when it is found
  scored,  // the file has one, needed
};

// What a model needs of a data file.
struct model_columns {
  int ninputs = 0;
  target_use target = target_use::unread;
  // The names of the target and of the inputs (ninputs + 1, each another
  // name), as the run read them from its data file's header; empty when
  // it had none.
  std::vector<std::string> names;
  // Their units as the run's header gave them, one per name; empty when
  // it gave none.
  std::vector<std::string> units;
};

// The rows a model is applied to: the target when the file gives it, and
// the model's inputs in the model's order.
struct model_rows {
  dataset data;  // names[0] the target's or "", names[1 + k] input k's
  bool has_target = false;
};

// Reads every row of the data file `path`, strictly (each field it uses
// must be a number) and whole (a line short of a row is an error unless
// only blank lines follow it). When the file has a header and `columns`
// has names, each input is the one column named as it, and the target,
// when shown or scored, the one column named as the run's target; the
// other columns may hold anything. Otherwise the columns are taken by
// position: the first is the target unless target_use::none, and the next
// ninputs are the inputs. Prints what is wrong on `err` and returns
// nothing when the file cannot be read or a column that the model needs,
// or a scored target, is missing or has its name twice. A header field
// may give its unit, `r[km]`: when the model has units too, a column the
// model reads in another unit is an error.
std::optional<model_rows> load_model_data(const std::string& path,
                                          const model_columns& columns,
                                          std::FILE* err);

}  // namespace gepfit

#endif  // GEPFIT_GEPKEY_MODEL_DATA_H_
