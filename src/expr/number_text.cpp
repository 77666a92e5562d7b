/*
 * Turns a double into the shortest round-trip text of std::to_chars, spelling NaN and the
 * infinities itself.
 */
#include "expr/number_text.h"

#include <charconv>
#include <cmath>

namespace gepfit {

std::string exact_text(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace gepfit
