/*
 * Reads a header's fields as name[unit]. With no '[' in any field, the fields are kept as the
 * names and no units are kept. Otherwise each field goes through split_field, which splits it with
 * split_unit_field and reads its unit with read_unit. The first field that fails writes its fault,
 * column, name and unit text into the result, and the lists are then cleared so that no field's
 * unit is given without the others'.
 */
#include "units/header_units.h"

#include <string_view>

namespace gepfit {
namespace {

// Takes off spaces, tabs and CRs at both ends; a field of only those gives an empty view.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool fail(header_units& h, header_fault fault, int column) {
  h.fault = fault;
  h.column = column;
  return false;
}

// Splits field `k` into its name and unit; false, said in `h`, when the
// field's brackets are not those of a unit.
bool split_field(std::string_view field, int k, header_units& h) {
  // The name is kept before any check so that a fault can say which field it was; with no '[' the
  // whole field is its name.
  const std::string_view text = trimmed(field);
  const std::size_t open = text.find('[');
  h.name = std::string(trimmed(text.substr(0, open)));
  h.unit_text.clear();
  if (open == std::string_view::npos) return fail(h, header_fault::mixed, k);
  std::optional<name_and_unit> split = split_unit_field(text);
  // The refusal's kind is found again: no ']' after the '[' is unclosed, and a ']' that is not
  // last is trailing text; otherwise only an empty name is left, as in "[N]".
  if (!split) {
    const std::size_t close = text.find(']', open);
    return fail(h,
                close == std::string_view::npos ? header_fault::unclosed
                : close + 1 != text.size()      ? header_fault::trailing_text
                                                : header_fault::no_name,
                k);
  }
  h.unit_text = split->unit;
  const unit_reading reading = read_unit(split->unit);
  if (reading.fault != unit_fault::none) {
    h.unit = reading.fault;
    return fail(h, header_fault::bad_unit, k);
  }
  h.names.push_back(std::move(split->name));
  h.units.push_back(std::move(split->unit));
  h.dims.push_back(reading.dims);
  return true;
}

}  // namespace

std::optional<name_and_unit> split_unit_field(std::string_view field) {
  const std::string_view text = trimmed(field);
  const std::size_t open = text.find('[');
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = text.find(']', open);
  if (close == std::string_view::npos || close + 1 != text.size()) {
    return std::nullopt;
  }
  const std::string_view name = trimmed(text.substr(0, open));
  if (name.empty()) return std::nullopt;
  return name_and_unit{std::string(name),
                       std::string(trimmed(
                           text.substr(open + 1, close - open - 1)))};
}

header_units read_header_units(const std::vector<std::string>& fields) {
  header_units h;
  bool any = false;
  for (const std::string& field : fields) {
    any = any || field.find('[') != std::string::npos;
  }
  if (!any) {
    h.names = fields;
    return h;
  }
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (!split_field(fields[k], static_cast<int>(k), h)) {
      h.names.clear();
      h.units.clear();
      h.dims.clear();
      return h;
    }
  }
  // split_field leaves the last field's name and unit here; they are kept only to describe a
  // failing field.
  h.name.clear();
  h.unit_text.clear();
  return h;
}

}  // namespace gepfit
