#ifndef GEPFIT_EXPR_LIMITS_H_
#define GEPFIT_EXPR_LIMITS_H_

#include <string>

namespace gepfit {

// A run reads at most this many input columns from its data file (-v).
constexpr int k_max_file_vars = 30;
// The terminal set holds at most this many variables, appended ones
// included.
constexpr int k_max_variables = 49;
// A gene's head holds at most this many symbols (-h).
constexpr int k_max_head = 4096;
// A function set (-o, -O) holds 1 to this many symbols.
constexpr int k_max_function_symbols = 10;
// The function sets of a run that names none.
constexpr const char* k_default_functions1 = "ACDELQRS";
constexpr const char* k_default_functions2 = "+*-/^";

// The letter that names variable k: 'a' + k, past 'z' the next codes.
constexpr char terminal_letter(int k) { return static_cast<char>('a' + k); }

// The index of the variable a letter names; the inverse of terminal_letter.
constexpr int terminal_index(char letter) {
  return static_cast<unsigned char>(letter) - 'a';
}

// The letters of variables 0 to nvars - 1: the terminal set.
inline std::string make_terminals(int nvars) {
  std::string terminals;
  for (int k = 0; k < nvars; ++k) terminals.push_back(terminal_letter(k));
  return terminals;
}

// A symbol as a message shows it: itself when printable ASCII, else
// \xHH with its code.
inline std::string printable_symbol(char symbol) {
  const auto code = static_cast<unsigned char>(symbol);
  if (code >= 0x20 && code < 0x7F) return std::string(1, symbol);
  const char* digits = "0123456789ABCDEF";
  return {'\\', 'x', digits[code >> 4], digits[code & 0xF]};
}

}  // namespace gepfit

#endif  // GEPFIT_EXPR_LIMITS_H_
