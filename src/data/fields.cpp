/*
 * Splits a data line into fields and reads numbers from them with strtod. split_fields treats any
 * run of delimiters as one separator. split_strict_fields drops the newline and keeps empty fields
 * between delimiters that are not white space. is_number demands that strtod consume the whole
 * text, while field_value takes whatever prefix parses.
 */
#include "data/fields.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace gepfit {

std::vector<std::string> split_fields(const std::string& line,
                                      const std::string& delimiters) {
  std::vector<std::string> fields;
  std::size_t start = line.find_first_not_of(delimiters);
  while (start != std::string::npos) {
    std::size_t end = line.find_first_of(delimiters, start);
    // On the last field end is npos, so end - start wraps and substr takes the rest of the line,
    // newline included: "1,,2\n" gives "1" and "2\n".
    fields.push_back(line.substr(start, end - start));
    start = line.find_first_not_of(delimiters, end);
  }
  return fields;
}

std::vector<std::string> split_strict_fields(const std::string& line,
                                             const std::string& delimiters) {
  const std::string_view text(line.data(),
                              std::min(line.find('\n'), line.size()));
  if (text.find_first_not_of(delimiters) == std::string_view::npos) return {};
  const auto is_delimiter = [&](char c) {
    return delimiters.find(c) != std::string::npos;
  };
  const auto pads = [&](char c) {
    return (c == ' ' || c == '\t') && is_delimiter(c);
  };
  std::vector<std::string> fields;
  std::size_t at = 0;
  const auto skip_padding = [&] {
    while (at < text.size() && pads(text[at])) ++at;
  };
  skip_padding();
  for (;;) {
    const std::size_t start = at;
    while (at < text.size() && !is_delimiter(text[at])) ++at;
    fields.emplace_back(text.substr(start, at - start));
    skip_padding();
    if (at == text.size()) break;
    // With delimiters " ," the line "a, ,b" gives "a", "" and "b", since the space only pads. The
    // line "a," gives just "a", because the break after the comma adds no field.
    if (is_delimiter(text[at])) {  // not white space: it ends this field
      ++at;
      skip_padding();
      if (at == text.size()) break;
    }
  }
  return fields;
}

bool is_number(const char* text) {
  if (text == nullptr || *text == '\0') return false;
  // strtod would skip leading white space, so it is refused here.
  if (std::isspace(static_cast<unsigned char>(*text))) return false;
  char* end = nullptr;
  std::strtod(text, &end);
  // When nothing converts, end stays at text, which is not empty here, so the result is false.
  return *end == '\0';
}

double field_value(const std::string& field) {
  return std::strtod(field.c_str(), nullptr);
}

}  // namespace gepfit
