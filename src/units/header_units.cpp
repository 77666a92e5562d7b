#include "units/header_units.h"

#include <string_view>

namespace gepfit {
namespace {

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
  const std::string_view text = trimmed(field);
  const std::size_t open = text.find('[');
  if (open == std::string_view::npos) {
    h.unit_text.clear();
    return fail(h, header_fault::mixed, k);
  }
  const std::size_t close = text.find(']', open);
  if (close == std::string_view::npos) {
    return fail(h, header_fault::unclosed, k);
  }
  if (close + 1 != text.size()) return fail(h, header_fault::trailing_text, k);
  const std::string_view name = trimmed(text.substr(0, open));
  if (name.empty()) return fail(h, header_fault::no_name, k);
  const std::string_view unit = text.substr(open + 1, close - open - 1);
  h.unit_text = std::string(unit);
  const unit_reading reading = read_unit(unit);
  if (reading.fault != unit_fault::none) {
    h.unit = reading.fault;
    return fail(h, header_fault::bad_unit, k);
  }
  h.names.emplace_back(name);
  h.units.emplace_back(trimmed(unit));
  h.dims.push_back(reading.dims);
  return true;
}

}  // namespace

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
  h.unit_text.clear();
  return h;
}

}  // namespace gepfit
