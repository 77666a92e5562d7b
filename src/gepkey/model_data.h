#ifndef GEPFIT_GEPKEY_MODEL_DATA_H_
#define GEPFIT_GEPKEY_MODEL_DATA_H_

#include <cstdio>
#include <optional>
#include <string>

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

// The rows a model with `ninputs` inputs is applied to, read with
// gepfit's rules from every row of the file: a line short of a row is an
// error unless only blank lines follow it. With `has_target` the first
// column is the target and the next ninputs are the inputs; without it
// the first ninputs columns are the inputs, `target` stays empty and
// names[0] is "" so that names[1 + k] still names input k. Columns past
// the model's are not read. Prints what is wrong on `err` and returns
// nothing when the file cannot be read or has too few columns.
std::optional<dataset> load_model_data(const std::string& path,
                                       int ninputs,
                                       bool has_target,
                                       std::FILE* err);

}  // namespace gepfit

#endif  // GEPFIT_GEPKEY_MODEL_DATA_H_
