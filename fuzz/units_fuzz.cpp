// Any bytes as a header's fields with their units: reading them never
// fails, and what it reads is either a fault at a column or every field's
// name with a unit whose dimension reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "units/header_units.h"
#include "units/unit_parser.h"

// UDUNITS-2's lexer keeps a copy of some malformed numbers it never
// frees (2 bytes, "F/000...0m"); the leak is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:utlex\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace gepfit;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Fields split at commas, as a header's.
  std::vector<std::string> fields(1);
  for (const char c : text) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  const unit_reading alone = read_unit(text);
  if (alone.fault == unit_fault::none && read_unit(text).dims != alone.dims) {
    std::abort();
  }
  const header_units h = read_header_units(fields);
  if (h.fault != header_fault::none) {
    if (h.column < 0 || h.column >= static_cast<int>(fields.size())) {
      std::abort();
    }
    return 0;
  }
  if (h.names.size() != fields.size()) std::abort();
  if (h.has_units() && (h.units.size() != fields.size() ||
                        h.dims.size() != fields.size())) {
    std::abort();
  }
  for (std::size_t k = 0; k < h.units.size(); ++k) {
    if (read_unit(h.units[k]).dims != h.dims[k]) std::abort();
  }
  return 0;
}
