#include "gepkey/escape.h"

#include <cstring>

#include "expr/limits.h"

namespace gepfit {
namespace {

bool is_control(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 0x20 || code == 0x7F;
}

}  // namespace

int first_control_byte(std::string_view text) {
  for (char c : text) {
    if (is_control(c)) return static_cast<unsigned char>(c);
  }
  return -1;
}

std::string one_line(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    if (is_control(c)) {
      line += printable_symbol(c);
    } else {
      line += c;
    }
  }
  return line;
}

std::string c_comment(std::string_view text) {
  std::string comment = one_line(text);
  for (std::size_t at; (at = comment.find("*/")) != std::string::npos;) {
    comment.replace(at, 2, "* /");
  }
  return comment;
}

std::string line_comment(std::string_view text) { return one_line(text); }

std::string python_string(std::string_view text) {
  std::string literal = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (is_control(c)) {
      literal += printable_symbol(c);  // \xHH reads back as that code
    } else {
      literal += c;
    }
  }
  return literal + "\"";
}

std::string latex_upright(std::string_view text) {
  std::string latex = "\\mathrm{";
  for (char c : one_line(text)) {
    if (std::strchr("_#$%&{}", c) != nullptr) {
      latex += '\\';
      latex += c;
    } else if (c == '\\') {
      latex += "\\backslash{}";
    } else if (c == '^') {
      latex += "\\text{\\textasciicircum}";
    } else if (c == '~') {
      latex += "\\text{\\textasciitilde}";
    } else {
      latex += c;
    }
  }
  return latex + "}";
}

}  // namespace gepfit
