#include "expr/input_name.h"

#include "expr/limits.h"

namespace gepfit {

std::string input_name(int k, const std::vector<std::string>& names) {
  if (k >= 0 && static_cast<std::size_t>(k) < names.size() &&
      !names[k].empty()) {
    return names[k];
  }
  constexpr int k_letters = 26;
  if (k >= 0 && k < k_letters) return std::string(1, terminal_letter(k));
  return "x" + std::to_string(k + 1);
}

}  // namespace gepfit
