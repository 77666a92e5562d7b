#include "gepkey/column_units.h"

#include <cmath>

#include "gepkey/messages.h"
#include "units/unit_parser.h"

namespace gepfit {

named_units split_units(const std::vector<std::string>& header) {
  named_units split;
  for (std::string field : header) {
    if (field.ends_with('\r')) field.pop_back();
    const std::size_t open = field.find('[');
    std::string name = field.substr(0, std::min(open, field.size()));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (open == std::string::npos || !field.ends_with(']') || name.empty()) {
      split.names.push_back(field);
      split.units.emplace_back();
      continue;
    }
    split.names.push_back(name);
    split.units.push_back(field.substr(open + 1, field.size() - open - 2));
  }
  return split;
}

bool unit_agrees(const std::string& path,
                 const named_units& header,
                 int j,
                 const model_columns& columns,
                 int k,
                 std::FILE* err) {
  if (columns.units.empty() || header.units[j].empty()) return true;
  const std::string& theirs = header.units[j];
  const std::string& ours = columns.units[k];
  const unit_reading file = read_unit(theirs);
  const unit_reading model = read_unit(ours);
  if (file.fault != unit_fault::none) {
    print_error(err, format_text("%s: the unit \"%s\" of column %s cannot be "
                                 "read",
                                 path.c_str(), theirs.c_str(),
                                 header.names[j].c_str()));
    return false;
  }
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
  for (int k = 0; k <= model.initial_nvars(); ++k) {
    text += (k == 0 ? "" : k == 1 ? "; " : ", ") + summary.names[k] + " [" +
            unit(summary.units[k]) + "]";
  }
  return text;
}

}  // namespace gepfit
