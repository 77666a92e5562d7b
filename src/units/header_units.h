#ifndef GEPFIT_UNITS_HEADER_UNITS_H_
#define GEPFIT_UNITS_HEADER_UNITS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "units/dimension.h"
#include "units/unit_parser.h"

namespace gepfit {

// Why a header's units cannot be read.
enum class header_fault {
  none,
  unclosed,       // "F[N": no closing bracket
  trailing_text,  // "F[N]x": text after the closing bracket
  no_name,        // "[N]": a unit without a name
  mixed,          // some fields give a unit and this one does not
  bad_unit,       // the brackets hold no unit: see `unit`
};

// A header's fields read as `name[unit]`, the target first.
struct header_units {
  header_fault fault = header_fault::none;
  int column = -1;  // the field at fault, 0 the target's
  unit_fault unit = unit_fault::none;
  std::string name;                // the field at fault's name, if any
  std::string unit_text;           // the field at fault's unit
  std::vector<std::string> names;  // the fields without their units
  std::vector<std::string> units;  // as written; empty when no field has one
  std::vector<dimension> dims;     // of each unit
  bool has_units() const { return !units.empty(); }
};

// A header field `name[unit]` split, blanks (and a CR) around each part
// taken off; none when the field is not of that form: no bracket, one
// left open, text after the closing one, or no name.
struct name_and_unit {
  std::string name;
  std::string unit;
};
std::optional<name_and_unit> split_unit_field(std::string_view field);

// Reads the units of a header: either every field gives its unit in
// brackets right after its name or none does, and then the names are the
// fields as they are. Blanks around a name or a unit do not count.
header_units read_header_units(const std::vector<std::string>& fields);

}  // namespace gepfit

#endif  // GEPFIT_UNITS_HEADER_UNITS_H_
