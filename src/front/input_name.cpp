/*
 * Names input k by the header column after the target when it is nonempty, else by its letter
 * below 26, else by "x" and k+1, such as x27.
 */
#include "front/input_name.h"

#include "expr/limits.h"

namespace gepfit {

std::string input_name(const dataset& data, int k) {
  const auto column = static_cast<std::size_t>(k) + 1;  // after the target
  if (data.has_header && column < data.names.size() &&
      !data.names[column].empty()) {
    return data.names[column];
  }
  if (k < 26) return std::string(1, terminal_letter(k));
  return "x" + std::to_string(k + 1);
}

}  // namespace gepfit
