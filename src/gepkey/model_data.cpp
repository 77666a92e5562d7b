#include "gepkey/model_data.h"

#include <algorithm>
#include <utility>

#include "data/fields.h"
#include "gepkey/column_units.h"
#include "gepkey/messages.h"

namespace gepfit {
namespace {

// gepfit's words for a reading that failed, as a gepkey error.
std::string read_failure_text(const read_status& status,
                              const std::string& path) {
  switch (status.problem) {
    case read_problem::none:
      break;
    case read_problem::cannot_open:
      return format_text("Cannot open file %s for reading.", path.c_str());
    case read_problem::read_error:
      return format_text("Error reading file %s.", path.c_str());
    case read_problem::empty:
      return format_text("The input file %s is empty.", path.c_str());
    case read_problem::no_field:
      return "The first line of the input file does not look right.";
    case read_problem::short_line:
      return format_text("Line %d of %s has fewer than %d fields.", status.line,
                         path.c_str(), status.fields);
    case read_problem::empty_field:
      return format_text("Line %d, column %d of %s is empty.", status.line,
                         status.column, path.c_str());
    case read_problem::not_a_number:
      return format_text("Line %d, column %d of %s is not a number.",
                         status.line, status.column, path.c_str());
  }
  return "";
}

// gepfit's reader tells a header by its first field, which on a line of
// one field still holds the line end, so a first line of one number is
// taken for a header. Without a target that line is a row like the others.
void keep_one_number_line(dataset& data) {
  if (!data.has_header || data.ncols != 1) return;
  std::string field = data.names[0];  // the newline is already cut
  if (field.ends_with('\r')) field.pop_back();
  if (!is_number(field.c_str())) return;
  data.target.insert(data.target.begin(), field_value(field));
  data.nrows += 1;
  data.has_header = false;
  data.names.clear();
}

// The first column, read as the target, becomes input a.
void take_target_as_input(dataset& data) {
  data.columns.insert(data.columns.begin(), std::move(data.target));
  data.target.clear();
  data.nvars += 1;
  if (data.has_header) data.names.insert(data.names.begin(), "");
}

// Whether the first line names the columns: a line of one number is read
// as a header, but names nothing.
bool names_columns(const table_head& head) {
  if (!head.has_header) return false;
  std::string field = head.names[0];
  if (field.ends_with('\r')) field.pop_back();
  return head.ncols > 1 || !is_number(field.c_str());
}

// The columns of `header` named `name`.
std::vector<int> columns_named(const std::vector<std::string>& header,
                               const std::string& name) {
  std::vector<int> found;
  for (std::size_t j = 0; j < header.size(); ++j) {
    if (header[j] == name) found.push_back(static_cast<int>(j));
  }
  return found;
}

// The one column named `name`, or -1 after saying on `err` why there is
// none: `role` tells what the model needs it for.
int needed_column(const std::string& path,
                  const std::vector<std::string>& header,
                  const std::string& name,
                  const char* role,
                  std::FILE* err) {
  const std::vector<int> found = columns_named(header, name);
  if (found.size() == 1) return found[0];
  if (found.empty()) {
    print_error(err, format_text("%s: no column is named %s, %s", path.c_str(),
                                 name.c_str(), role));
  } else {
    print_error(err,
                format_text("%s: %zu columns are named %s, %s", path.c_str(),
                            found.size(), name.c_str(), role));
  }
  return -1;
}

// Where each input (then the target, -1 for none) is in the file.
struct column_map {
  std::vector<int> inputs;
  int target = -1;
};

std::optional<column_map> map_by_name(const std::string& path,
                                      const std::vector<std::string>& header,
                                      const model_columns& columns,
                                      std::FILE* err) {
  column_map map;
  for (int k = 0; k < columns.ninputs; ++k) {
    const int j = needed_column(path, header, columns.names[1 + k],
                                "an input of the model", err);
    if (j < 0) return std::nullopt;
    map.inputs.push_back(j);
  }
  if (columns.target == target_use::scored) {
    map.target = needed_column(path, header, columns.names[0],
                               "the target to score against", err);
    if (map.target < 0) return std::nullopt;
  } else if (columns.target == target_use::shown) {
    const std::vector<int> found = columns_named(header, columns.names[0]);
    if (found.size() == 1) map.target = found[0];
  }
  return map;
}

// The rows, each column the one `map` names.
std::optional<model_rows> read_by_name(table_reader& reader,
                                       const std::string& path,
                                       const model_columns& columns,
                                       std::FILE* err) {
  // A model without units may have a bracket in a name, as the classic
  // search keeps `r[m]`.
  const named_units header =
      columns.units.empty()
          ? named_units{reader.head().names,
                        std::vector<std::string>(reader.head().names.size())}
          : split_units(reader.head().names);
  const std::optional<column_map> map =
      map_by_name(path, header.names, columns, err);
  if (!map) return std::nullopt;
  for (int k = 0; k <= columns.ninputs; ++k) {
    const int j = k == 0 ? map->target : map->inputs[k - 1];
    if (j >= 0 && !unit_agrees(path, header, j, columns, k, err)) {
      return std::nullopt;
    }
  }
  int last = map->target;
  for (int j : map->inputs) last = std::max(last, j);
  std::vector<bool> unused(static_cast<std::size_t>(last) + 1, true);
  for (int j : map->inputs) unused[j] = false;
  if (map->target >= 0) unused[map->target] = false;
  reader.narrow(last, std::move(unused));
  std::optional<dataset> read = reader.read_rows();
  if (!read) {
    print_error(err, read_failure_text(reader.status(), path));
    return std::nullopt;
  }
  const auto column = [&](int j) -> const std::vector<double>& {
    return j == 0 ? read->target : read->columns[j - 1];
  };
  model_rows rows;
  dataset& data = rows.data;
  data.has_header = true;
  data.nrows = read->nrows;
  data.nvars = columns.ninputs;
  data.ncols = columns.ninputs + 1;
  data.names = columns.names;
  rows.has_target = map->target >= 0;
  if (rows.has_target) {
    data.target = column(map->target);
  } else {
    data.names[0] = "";
  }
  for (int j : map->inputs) data.columns.push_back(column(j));
  return rows;
}

// The rows, the columns taken by position.
std::optional<model_rows> read_by_position(table_reader& reader,
                                           const std::string& path,
                                           const model_columns& columns,
                                           std::FILE* err) {
  const int ninputs = columns.ninputs;
  const bool has_target = columns.target != target_use::none;
  std::vector<bool> unused;
  if (columns.target == target_use::unread) unused.push_back(true);
  reader.narrow(std::max(0, has_target ? ninputs : ninputs - 1),
                std::move(unused));
  std::optional<dataset> data = reader.read_rows();
  if (!data) {
    print_error(err, read_failure_text(reader.status(), path));
    return std::nullopt;
  }
  if (!has_target) {
    keep_one_number_line(*data);
    take_target_as_input(*data);
  }
  if (data->nvars < ninputs) {
    print_error(err, format_text("%s: %d input columns, but the model reads %d",
                                 path.c_str(), data->nvars, ninputs));
    return std::nullopt;
  }
  const bool read_target = has_target && columns.target != target_use::unread;
  if (!read_target) data->target.clear();
  return model_rows{std::move(*data), read_target};
}

}  // namespace

std::optional<dataset> read_data(const std::string& path,
                                 const table_options& options,
                                 std::FILE* err) {
  table_reader reader(path, options);
  std::optional<dataset> data;
  if (reader.status().ok()) data = reader.read_rows();
  if (!data) print_error(err, read_failure_text(reader.status(), path));
  return data;
}

std::optional<model_rows> load_model_data(const std::string& path,
                                          const model_columns& columns,
                                          std::FILE* err) {
  table_options options;
  options.every_row = true;
  options.strict = true;
  table_reader reader(path, options);
  if (!reader.status().ok()) {
    print_error(err, read_failure_text(reader.status(), path));
    return std::nullopt;
  }
  if (!columns.names.empty() && names_columns(reader.head())) {
    return read_by_name(reader, path, columns, err);
  }
  return read_by_position(reader, path, columns, err);
}

}  // namespace gepfit
