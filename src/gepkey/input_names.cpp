/*
 * Finds the names of a model's inputs. They come from a comma-separated --names list, from the
 * header of a data file, or else from the letters variable_letter gives. input_names tries these
 * sources in that order. The list and header paths check the count against the model's inputs,
 * print one error to `err` and return nullopt on failure. names_error turns check_names's verdict
 * into a message, and names_list_error applies it to a list before the input count is known.
 */
#include "gepkey/input_names.h"

#include "expr/input_name.h"
#include "expr/limits.h"
#include "gepkey/column_units.h"
#include "gepkey/key_model.h"
#include "gepkey/messages.h"
#include "gepkey/model_data.h"

namespace gepfit {
namespace {

// Keeps every empty part: "a,,b" gives a, "" and b, and "" alone gives one empty part. At the last
// part, find returns npos, so substr takes the rest of the string.
std::vector<std::string> split_list(const std::string& list) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    parts.push_back(list.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

std::optional<std::vector<std::string>> listed_names(const std::string& list,
                                                     int ninputs,
                                                     std::FILE* err) {
  std::vector<std::string> names = split_list(list);
  // The count is checked before emptiness. For example, "a,b" against 3 inputs prints "--names
  // gives 2 names for 3 inputs".
  if (static_cast<int>(names.size()) != ninputs) {
    print_error(err, format_text("--names gives %zu name%s for %d input%s",
                                 names.size(), names.size() == 1 ? "" : "s",
                                 ninputs, ninputs == 1 ? "" : "s"));
    return std::nullopt;
  }
  for (const std::string& name : names) {
    if (name.empty()) {
      print_error(err, "--names holds an empty name");
      return std::nullopt;
    }
  }
  return names;
}

// The header is read with gepfit's rules, and no observation is needed.
std::optional<std::vector<std::string>> header_names(const std::string& path,
                                                     int ninputs,
                                                     std::FILE* err) {
  table_options options;
  // A row limit of 0 reads only the header line, so a file with no observations still gives names.
  options.max_rows = 0;
  options.every_row = true;
  const std::optional<dataset> data = read_data(path, options, err);
  if (!data) return std::nullopt;
  if (!data->has_header) {
    print_error(err, path + ": the first line is not a header");
    return std::nullopt;
  }
  // Only a header with too few columns fails; columns beyond the model's inputs are dropped below.
  if (data->nvars < ninputs) {
    print_error(err, format_text("%s: the header names %d input%s, the model "
                                 "has %d",
                                 path.c_str(), data->nvars,
                                 data->nvars == 1 ? "" : "s", ninputs));
    return std::nullopt;
  }
  // Takes ninputs names starting at the header's second field, index 1.
  std::vector<std::string> names(data->names.begin() + 1,
                                 data->names.begin() + 1 + ninputs);
  // A header ending in CR LF leaves the CR on its last field.
  if (!names.back().empty() && names.back().back() == '\r') {
    names.back().pop_back();
  }
  // A field's unit, `r[m]`, is no part of its name.
  names = split_units(names).names;
  // Names are checked only after their units are split off, so that `r[m]` and `r[s]` count as the
  // repeated name r.
  if (std::string wrong = names_error(names, path + ": the header");
      !wrong.empty()) {
    print_error(err, wrong);
    return std::nullopt;
  }
  return names;
}

}  // namespace

std::string names_error(const std::vector<std::string>& names,
                        const std::string& where) {
  const name_verdict verdict = check_names(names);
  // Maps each fault to a message that starts with `where`.
  switch (verdict.fault) {
    case name_fault::none:
      return "";
    case name_fault::empty:
      return where + " holds an empty name";
    case name_fault::control_byte:
      return where + " holds a name with the control byte " +
             printable_symbol(static_cast<char>(verdict.byte));
    case name_fault::repeated:
      return where + " names two inputs " + console_name(names[verdict.index]) +
             ": each input needs a name of its own";
  }
  return "";
}

// Dropping empty parts before the check means "a,,a" is reported for its repeated a.
std::string names_list_error(const std::string& list) {
  // An empty name is refused with the count, once the list meets the
  // model's inputs (listed_names).
  std::vector<std::string> names;
  for (std::string& name : split_list(list)) {
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names_error(names, "the list");
}

std::optional<std::vector<std::string>> input_names(const name_source& source,
                                                    int ninputs,
                                                    std::FILE* err) {
  // A nonempty list wins over a header path. With neither, the inputs take variable_letter names,
  // which are not checked.
  if (!source.names.empty()) return listed_names(source.names, ninputs, err);
  if (!source.header_path.empty()) {
    return header_names(source.header_path, ninputs, err);
  }
  std::vector<std::string> letters;
  for (int k = 0; k < ninputs; ++k) letters.push_back(variable_letter(k));
  return letters;
}

}  // namespace gepfit
