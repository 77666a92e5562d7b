#ifndef GEPFIT_DATA_READ_STATUS_H_
#define GEPFIT_DATA_READ_STATUS_H_

namespace gepfit {

// Why a data file gave no dataset. Each program words these its own way.
enum class read_problem {
  none,
  cannot_open,   // no such file, no permission, or a folder
  read_error,    // the system failed a read: the data may not be complete
  empty,         // not a single line
  no_field,      // the first line holds separators only
  short_line,    // every-row reading: a line short of a row with data after it
  empty_field,   // strict reading: a field of a row holds nothing
  not_a_number,  // strict reading: a field of a row holds no number
};

// The outcome of a step of reading, with what a message about it needs
// besides the file's path.
struct read_status {
  read_problem problem = read_problem::none;
  int line = 0;    // short_line and a field's problem: its number, from 1
  int fields = 0;  // short_line: the fields a row needs
  int column = 0;  // empty_field, not_a_number: its field, the target's 1

  bool ok() const { return problem == read_problem::none; }
  friend bool operator==(const read_status&, const read_status&) = default;
};

}  // namespace gepfit

#endif  // GEPFIT_DATA_READ_STATUS_H_
