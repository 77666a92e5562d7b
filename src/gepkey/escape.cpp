#include "gepkey/escape.h"

#include <cstring>

#include "expr/input_name.h"
#include "expr/limits.h"

namespace gepfit {
namespace {

// A byte as a C octal escape: always three digits, so that no digit after
// it joins the escape.
std::string octal_escape(char c) {
  const auto code = static_cast<unsigned char>(c);
  return {'\\', static_cast<char>('0' + (code >> 6)),
          static_cast<char>('0' + ((code >> 3) & 7)),
          static_cast<char>('0' + (code & 7))};
}

// A C string literal that reads back as `text` and holds no "*/".
std::string c_string(std::string_view text) {
  std::string literal = "\"";
  char before = 0;
  for (char c : text) {
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (is_control_byte(c) || (c == '/' && before == '*')) {
      literal += octal_escape(c);
    } else {
      literal += c;
    }
    before = c;
  }
  return literal + "\"";
}

// How text mode writes a character that LaTeX would otherwise take as a
// command, a ligature or another glyph; null for one written as itself.
const char* latex_text_escape(char c) {
  switch (c) {
    case '\\':
      return "\\textbackslash{}";
    case '{':
      return "\\{";
    case '}':
      return "\\}";
    case '_':
      return "\\_";
    case '#':
      return "\\#";
    case '$':
      return "\\$";
    case '%':
      return "\\%";
    case '&':
      return "\\&";
    case '^':
      return "\\textasciicircum{}";
    case '~':
      return "\\textasciitilde{}";
    case '<':
      return "\\textless{}";
    case '>':
      return "\\textgreater{}";
    case '|':
      return "\\textbar{}";
    case '-':
      return "-{}";  // no dash ligature: "--" stays two hyphens
    case '`':
      return "\\textasciigrave{}";
    case '\'':
      return "\\textquotesingle{}";
    default:
      return nullptr;
  }
}

}  // namespace

std::string one_line(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    if (is_control_byte(c)) {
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
    } else if (is_control_byte(c)) {
      literal += printable_symbol(c);  // \xHH reads back as that code
    } else {
      literal += c;
    }
  }
  return literal + "\"";
}

std::string c_comment_name(std::string_view name) {
  return is_plain_identifier(name) ? std::string(name) : c_string(name);
}

std::string python_comment_name(std::string_view name) {
  return is_plain_identifier(name) ? std::string(name) : python_string(name);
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

std::string latex_quoted(std::string_view text) {
  std::string latex = "\\text{``";
  for (char c : one_line(text)) {
    const char* escaped = latex_text_escape(c);
    latex += escaped != nullptr ? std::string(escaped) : std::string(1, c);
  }
  return latex + "''}";
}

}  // namespace gepfit
