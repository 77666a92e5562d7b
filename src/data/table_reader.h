#ifndef GEPFIT_DATA_TABLE_READER_H_
#define GEPFIT_DATA_TABLE_READER_H_

#include <climits>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/fields.h"
#include "data/line_reader.h"
#include "data/read_status.h"

namespace gepfit {

// How to read a data file: the target in the first column, then the inputs.
struct table_options {
  std::string delimiters = k_field_delimiters;
  int max_inputs = INT_MAX;  // input columns read, the first ones; >= 0
  int max_rows = INT_MAX;    // observations read at most
  // Whether every row must be read: a line short of a row is then an
  // error unless only blank lines follow it, where otherwise it ends the
  // observations silently.
  bool every_row = false;
  // Whether every field a row gives must be a number, where otherwise an
  // empty field is skipped (runs of delimiters separate) and a field that
  // is no number reads as what strtod makes of it.
  bool strict = false;
  // In a strict reading, the columns (0 the target) that the caller does
  // not use: their fields may hold anything, read as strtod makes of it;
  // empty: none.
  std::vector<bool> unused;
};

// What the first line of a data file tells.
struct table_head {
  bool has_header = false;  // its first field is not a number
  // Its fields up to the first one that begins with the newline: the bare
  // newline after a trailing separator is no column.
  int ncols = 0;
  std::vector<std::string> names;  // those fields when has_header

  int input_columns() const { return ncols - 1; }
};

// Reads a data file once from start to end, so that it may be a pipe, in
// two steps: the constructor opens the file and reads its first line, and
// the caller, having seen what it holds, settles whether to go on; then
// read_rows reads the observations.
class table_reader {
 public:
  // Opens `path` and reads its first line: status() tells whether that
  // worked (cannot_open, read_error, empty or no_field when not), head()
  // what the line holds.
  table_reader(const std::string& path, const table_options& options);
  table_reader(const table_reader&) = delete;
  table_reader& operator=(const table_reader&) = delete;

  // The reason of the last failed step, or none.
  const read_status& status() const { return status_; }

  // What the first line holds. Needs a successful opening.
  const table_head& head() const { return head_; }

  // The input variables each row gives: the file's input columns, but no
  // more than options.max_inputs.
  int nvars() const;

  // Whether the file has more input columns than options.max_inputs: the
  // rows then give only the first ones.
  bool drops_columns() const;

  // Narrows the reading once the caller has seen head(): only the first
  // `max_inputs` (>= 0) input columns, and `unused` replaces
  // options.unused. Call it before read_rows.
  void narrow(int max_inputs, std::vector<bool> unused);

  // Reads up to options.max_rows observations: the first line is the
  // first unless it is the header. A line with fewer than nvars() + 1
  // fields ends the reading (see table_options::every_row); fields past them
  // are ignored, and a field that is no number reads as what strtod makes
  // of it unless options.strict. Returns the dataset, its head filled from
  // head(), or nothing with the reason in status(): read_error, short_line
  // when every_row, empty_field or not_a_number when strict.
  // Needs a successful opening; call it once.
  std::optional<dataset> read_rows();

 private:
  struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  void read_first_line();
  bool read_observations(dataset& data);

  table_options options_;
  std::unique_ptr<std::FILE, file_closer> file_;
  std::optional<line_reader> lines_;  // reads file_ once it is open
  std::string first_line_;
  table_head head_;
  read_status status_;
};

}  // namespace gepfit

#endif  // GEPFIT_DATA_TABLE_READER_H_
