#ifndef GEPFIT_GEPKEY_ESCAPE_H_
#define GEPFIT_GEPKEY_ESCAPE_H_

#include <string>
#include <string_view>

namespace gepfit {

// Every name and text an export writes (the inputs' names, the key file's
// path) passes through one of these, so that no text of a file can end a
// comment or a literal early and become code.

// `text` with each control byte written as \xHH: it fits on one line.
std::string one_line(std::string_view text);

// Text inside a C block comment: one line, and "*/" broken up.
std::string c_comment(std::string_view text);

// Text after '#' in Python or '%' in LaTeX: one line.
std::string line_comment(std::string_view text);

// A Python string literal that reads back as `text`.
std::string python_string(std::string_view text);

// How a comment of C or Python code names an input: a plain identifier
// as itself, any other name as a string literal of the language that
// reads back as the name. The C literal never holds "*/", which would end
// the comment: a '/' after a '*' is written \057.
std::string c_comment_name(std::string_view name);
std::string python_comment_name(std::string_view name);

// `text` typeset upright in LaTeX math mode, its special characters
// escaped: \mathrm{p\_value}.
std::string latex_upright(std::string_view text);

// `text` as quoted text in LaTeX math mode, every character as itself,
// spaces and operators included: \text{``a+b''}.
std::string latex_quoted(std::string_view text);

}  // namespace gepfit

#endif  // GEPFIT_GEPKEY_ESCAPE_H_
