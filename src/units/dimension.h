#ifndef GEPFIT_UNITS_DIMENSION_H_
#define GEPFIT_UNITS_DIMENSION_H_

#include <array>
#include <string>
#include <string_view>

namespace gepfit {

// The SI base quantities: length, mass, time, current, temperature,
// amount of substance, luminous intensity. A unit's dimension is its whole
// exponent of each; every unit a header may give has whole exponents.
inline constexpr int k_base_dimensions = 7;
inline constexpr std::array<std::string_view, k_base_dimensions>
    k_base_symbols{"m", "kg", "s", "A", "K", "mol", "cd"};

using dimension = std::array<int, k_base_dimensions>;

bool dimensionless(const dimension& d);

// "kg m s^-2", or "1" for a pure number.
std::string dimension_text(const dimension& d);

}  // namespace gepfit

#endif  // GEPFIT_UNITS_DIMENSION_H_
