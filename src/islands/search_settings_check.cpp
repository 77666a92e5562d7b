#include "islands/search_settings_check.h"

#include <stdexcept>
#include <string>

#include "kernels/linear_combination.h"
#include "model/linear_model.h"

namespace gepfit {

void check_search_settings(const search_settings& s, const data_columns& data) {
  const auto fail = [](const std::string& why) {
    throw std::invalid_argument("extended search: " + why);
  };
  if (s.genes < 1 || s.genes > k_max_combined) {
    fail("genes must be 1 to " + std::to_string(k_max_combined));
  }
  if (s.head < 1) fail("the head must hold a symbol");
  // A constant domain's index is a byte.
  if (s.constants < 0 || s.constants > 256) fail("constants must be 0 to 256");
  if (s.islands < 1 || s.islands > k_max_islands || s.popsize < 1) {
    fail("islands must be 1 to " + std::to_string(k_max_islands) +
         ", with a chromosome at least");
  }
  if (s.functions1.empty() || s.functions2.empty()) {
    fail("a function set is empty");
  }
  // A constant symbol in the head's functions would be drawn there even
  // with constants off, and read numbers a gene does not have.
  if ((s.functions1 + s.functions2).find(k_constant_symbol) !=
      std::string::npos) {
    fail(std::string("the function sets hold the constant symbol ") +
         k_constant_symbol);
  }
  if (data.nvars < 1 || data.nrows < 1) fail("no input or no row");
}

}  // namespace gepfit
