#ifndef GEPFIT_DATA_FIELDS_H_
#define GEPFIT_DATA_FIELDS_H_

#include <string>
#include <vector>

namespace gepfit {

// What separates the fields of a data file: runs of spaces, tabs, commas
// and semicolons, in any mix.
inline constexpr char k_field_delimiters[] = " \t,;";

// The fields of `line`, separated by runs of any of the `delimiters`
// characters; leading separators are skipped, so no field is empty. The
// newline is not a separator: it stays on the last field.
std::vector<std::string> split_fields(const std::string& line,
                                      const std::string& delimiters);

// The fields of `line` as a strict reading takes them: its newline is no
// part of them, white-space delimiters only pad, and any other delimiter
// ends a field, so that two of those with only white space between enclose
// an empty field, as does one at the start of the line; one at the end
// closes the last field. A line of delimiters only has no field.
std::vector<std::string> split_strict_fields(const std::string& line,
                                             const std::string& delimiters);

// True when `text` is present, not empty, does not begin with white space
// and strtod consumes all of it ("2.5\n" is not a number).
bool is_number(const char* text);

// The number at the start of `field` by strtod; 0 when there is none.
double field_value(const std::string& field);

}  // namespace gepfit

#endif  // GEPFIT_DATA_FIELDS_H_
