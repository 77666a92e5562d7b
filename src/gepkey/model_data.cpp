#include "gepkey/model_data.h"

#include <utility>

#include "data/fields.h"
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

std::optional<dataset> load_model_data(const std::string& path,
                                       int ninputs,
                                       bool has_target,
                                       std::FILE* err) {
  table_options options;
  options.max_inputs = has_target ? ninputs : ninputs - 1;
  options.whole = true;
  std::optional<dataset> data = read_data(path, options, err);
  if (!data) return std::nullopt;
  if (!has_target) {
    keep_one_number_line(*data);
    take_target_as_input(*data);
  }
  if (data->nvars < ninputs) {
    print_error(err, format_text("%s: %d input columns, but the model reads %d",
                                 path.c_str(), data->nvars, ninputs));
    return std::nullopt;
  }
  return data;
}

}  // namespace gepfit
