#include "app/input_name.h"

#include <vector>

#include "expr/input_name.h"
#include "expr/limits.h"

namespace gepfit {

std::string input_name(const dataset& data, int k) {
  // The header's names after the target's, when the file had a header.
  std::vector<std::string> names;
  if (data.has_header && data.names.size() > 1) {
    names.assign(data.names.begin() + 1, data.names.end());
  }
  return input_name(k, names);
}

std::string place_name(int k, bool extended) {
  return extended ? input_name(k) : std::string(1, terminal_letter(k));
}

}  // namespace gepfit
