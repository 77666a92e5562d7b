/*
 * Splits each header field of a data file into a name and an optional unit, and checks that a
 * column's unit matches the unit the model recorded for that column. It also writes units as they
 * were given or in LaTeX. Key files that record no units skip every check and produce an empty
 * units line.
 */
#include "gepkey/column_units.h"

#include <cmath>
#include <optional>
#include <utility>

#include "gepkey/messages.h"
#include "units/header_units.h"
#include "units/unit_parser.h"

namespace gepfit {

named_units split_units(const std::vector<std::string>& header) {
  named_units split;
  // Each field is taken by value so that its trailing '\r' can be removed in place.
  for (std::string field : header) {
    if (std::optional<name_and_unit> named = split_unit_field(field)) {
      split.names.push_back(std::move(named->name));
      split.units.push_back(std::move(named->unit));
      continue;
    }
    // A field with no unit keeps its name, minus a '\r' such as a CRLF line leaves. Its unit is
    // "", which keeps `names` and `units` the same length.
    if (field.ends_with('\r')) field.pop_back();
    split.names.push_back(std::move(field));
    split.units.emplace_back();
  }
  return split;
}

bool unit_agrees(const std::string& path,
                 const named_units& header,
                 int j,
                 const model_columns& columns,
                 int k,
                 std::FILE* err) {
  // Nothing is checked when the model records no units or the file gives none for this column.
  if (columns.units.empty() || header.units[j].empty()) return true;
  const std::string& theirs = header.units[j];
  const std::string& ours = columns.units[k];
  const unit_reading file = read_unit(theirs);
  const unit_reading model = read_unit(ours);
  // A file unit that cannot be read is always an error. A model unit that cannot be read falls
  // through to the mismatch message.
  if (file.fault != unit_fault::none) {
    print_error(err, format_text("%s: the unit \"%s\" of column %s cannot be "
                                 "read",
                                 path.c_str(), theirs.c_str(),
                                 header.names[j].c_str()));
    return false;
  }
  // Both the dimensions and the scale must agree. km against m has the same dimension but a scale
  // ratio of 1000, so it is refused.
  const bool same = model.fault == unit_fault::none &&
                    file.dims == model.dims &&
                    std::fabs(file.scale / model.scale - 1.0) < 1e-12;
  if (same) return true;
  print_error(err, format_text("%s: column %s is in %s, but the model reads "
                               "it in %s",
                               path.c_str(), header.names[j].c_str(),
                               theirs.c_str(), ours.c_str()));
  return false;
}

std::string unit_as_written(const std::string& unit) { return unit; }

std::string latex_unit(const std::string& unit) {
  std::string text = "\\mathrm{";
  for (const char c : unit) {
    // '*' becomes \cdot, so N*m gives \mathrm{N\cdot m}.
    if (c == '*') {
      text += "\\cdot ";
    } else if (c == '{' || c == '}' || c == '%' || c == '\\' || c == '#' ||
               c == '&' || c == '_' || c == '$') {
      text += '\\';
      text += c;
    } else {
      text += c;
    }
  }
  return text + "}";
}

std::string units_line(const key_model& model,
                       std::string (*unit)(const std::string&)) {
  if (!model.key.summary || model.key.summary->units.empty()) return "";
  const run_summary& summary = *model.key.summary;
  std::string text;
  // k runs from 0 (the target) through initial_nvars (the last input). A "; " follows the target
  // and ", " separates the inputs.
  for (int k = 0; k <= model.initial_nvars(); ++k) {
    text += (k == 0 ? "" : k == 1 ? "; " : ", ") + summary.names[k] + " [" +
            unit(summary.units[k]) + "]";
  }
  return text;
}

}  // namespace gepfit
