/*
 * Tests a dimension for all-zero exponents, and writes it as base symbols with their non-unit
 * exponents, separated by spaces.
 */
#include "units/dimension.h"

namespace gepfit {

bool dimensionless(const dimension& d) {
  for (const int e : d) {
    if (e != 0) return false;
  }
  return true;
}

std::string dimension_text(const dimension& d) {
  std::string text;
  for (int k = 0; k < k_base_dimensions; ++k) {
    if (d[k] == 0) continue;
    if (!text.empty()) text += ' ';
    text += k_base_symbols[k];
    if (d[k] != 1) text += '^' + std::to_string(d[k]);
  }
  return text.empty() ? "1" : text;
}

}  // namespace gepfit
