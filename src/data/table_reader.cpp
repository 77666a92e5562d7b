#include "data/table_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <utility>

namespace gepfit {
namespace {

// The first field counts; further ones count until one begins with a
// newline: the bare newline after a trailing separator is no column.
int count_columns(const std::vector<std::string>& fields) {
  int ncols = 1;
  while (ncols < static_cast<int>(fields.size()) && fields[ncols][0] != '\n') {
    ++ncols;
  }
  return ncols;
}

// A folder opens like a file but has no lines to read.
bool is_directory(std::FILE* file) {
  struct stat status;
  return fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
}

// The first ncols header fields, without the newline of the last one.
std::vector<std::string> header_names(const std::vector<std::string>& fields,
                                      int ncols) {
  std::vector<std::string> names(fields.begin(), fields.begin() + ncols);
  std::string& last = names.back();
  last.erase(std::min(last.find('\n'), last.size()));
  return names;
}

// Adds the observation of a line's fields: the target, then nvars
// inputs. False, adding nothing, when the line has too few fields.
bool add_observation(const std::vector<std::string>& fields, dataset& data) {
  if (fields.size() < static_cast<std::size_t>(data.nvars) + 1) return false;
  data.target.push_back(field_value(fields[0]));
  for (int k = 0; k < data.nvars; ++k) {
    data.columns[k].push_back(field_value(fields[k + 1]));
  }
  ++data.nrows;
  return true;
}

// The first of the `needed` fields of line `line_no` that is empty or no
// number, in a column that is not `unused`, as a strict reading's failure,
// or none.
read_status field_problem(const std::vector<std::string>& fields,
                          int needed,
                          const std::vector<bool>& unused,
                          int line_no) {
  const int count = std::min(needed, static_cast<int>(fields.size()));
  for (int k = 0; k < count; ++k) {
    if (static_cast<std::size_t>(k) < unused.size() && unused[k]) continue;
    if (fields[k].empty()) {
      return {read_problem::empty_field, line_no, 0, k + 1};
    }
    if (!is_number(fields[k].c_str())) {
      return {read_problem::not_a_number, line_no, 0, k + 1};
    }
  }
  return {};
}

// Whether `line` and every line after it are blank (separators and the
// newline only): blank lines at the end of a file lose no data.
bool only_blank_lines_left(const std::string& line,
                           line_reader& lines,
                           const std::string& delimiters) {
  const std::string blank = delimiters + "\n";
  std::string rest = line;
  do {
    if (rest.find_first_not_of(blank) != std::string::npos) return false;
  } while (lines.next(rest));
  return true;
}

}  // namespace

table_reader::table_reader(const std::string& path,
                           const table_options& options)
    : options_(options), file_(std::fopen(path.c_str(), "r")) {
  if (!file_ || is_directory(file_.get())) {
    status_.problem = read_problem::cannot_open;
    return;
  }
  lines_.emplace(file_.get());
  read_first_line();
}

void table_reader::read_first_line() {
  if (!lines_->next(first_line_)) {
    status_.problem =
        lines_->failed() ? read_problem::read_error : read_problem::empty;
    return;
  }
  const std::vector<std::string> fields =
      split_fields(first_line_, options_.delimiters);
  if (fields.empty()) {
    status_.problem = read_problem::no_field;
    return;
  }
  head_.has_header = !is_number(fields[0].c_str());
  head_.ncols = count_columns(fields);
  if (head_.has_header) head_.names = header_names(fields, head_.ncols);
}

int table_reader::nvars() const {
  return std::min(head_.input_columns(), options_.max_inputs);
}

bool table_reader::drops_columns() const {
  return head_.input_columns() > options_.max_inputs;
}

void table_reader::narrow(int max_inputs, std::vector<bool> unused) {
  assert(max_inputs >= 0);
  options_.max_inputs = max_inputs;
  options_.unused = std::move(unused);
}

std::optional<dataset> table_reader::read_rows() {
  assert(status_.ok() && lines_);
  dataset data;
  data.has_header = head_.has_header;
  data.ncols = head_.ncols;
  data.names = head_.names;
  data.nvars = nvars();
  data.columns.resize(static_cast<std::size_t>(data.nvars));
  if (!read_observations(data)) return std::nullopt;
  return data;
}

// Reads lines into `data` until max_rows observations, the end of the
// file, a line short of a row or, in a strict reading, a field that is
// empty or no number. False, with the reason in status_, when a read
// failed, a strict reading met such a field or, in an every-row reading, the
// short line has data after it.
bool table_reader::read_observations(dataset& data) {
  std::string line = std::move(first_line_);
  int line_no = 1;
  bool pending = !data.has_header;  // the first line is an observation
  int short_line = 0;
  read_status bad_field;
  while (data.nrows < options_.max_rows) {
    if (!pending) {
      if (!lines_->next(line)) break;
      ++line_no;
    }
    pending = false;
    const std::vector<std::string> fields =
        options_.strict ? split_strict_fields(line, options_.delimiters)
                        : split_fields(line, options_.delimiters);
    if (options_.strict) {
      bad_field =
          field_problem(fields, data.nvars + 1, options_.unused, line_no);
      if (!bad_field.ok()) break;
    }
    if (!add_observation(fields, data)) {
      if (options_.every_row &&
          !only_blank_lines_left(line, *lines_, options_.delimiters)) {
        short_line = line_no;
      }
      break;
    }
  }
  if (lines_->failed()) {
    status_ = {read_problem::read_error};
  } else if (!bad_field.ok()) {
    status_ = bad_field;
  } else if (short_line > 0) {
    status_ = {read_problem::short_line, short_line, data.nvars + 1};
  }
  return status_.ok();
}

}  // namespace gepfit
