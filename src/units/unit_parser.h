#ifndef GEPFIT_UNITS_UNIT_PARSER_H_
#define GEPFIT_UNITS_UNIT_PARSER_H_

#include <string_view>

#include "units/dimension.h"

namespace gepfit {

// Why a unit's text cannot be a column's unit.
enum class unit_fault {
  none,
  empty,       // "" or blanks only
  not_ascii,   // a byte above 127: "°C", "Ω"
  unknown,     // no unit UDUNITS-2 knows
  offset,      // a scale with an offset, as degC: no product of powers
  not_linear,  // a time since an origin, or a logarithmic unit
  no_units,    // the unit database could not be read
};

struct unit_reading {
  unit_fault fault = unit_fault::none;
  dimension dims{};    // when fault is none
  double scale = 1.0;  // of the SI unit of its dimension: 1000 for km
};

// The dimension of a unit written in UDUNITS-2's ASCII syntax: SI symbols
// and prefixes, a space, '.' or '*' for products, '/', '^' for powers,
// derived units (N, J, W, C, V, F, T, Pa, Hz, ...), "1" for a pure number.
// Angles (rad, sr) are pure numbers. Safe to call from any thread.
unit_reading read_unit(std::string_view text);

}  // namespace gepfit

#endif  // GEPFIT_UNITS_UNIT_PARSER_H_
