#ifndef GEPFIT_GEPKEY_MESSAGES_H_
#define GEPFIT_GEPKEY_MESSAGES_H_

#include <cstdio>
#include <string>

namespace gepfit {

// What gepkey's exit status tells a script: the command did its job (or
// printed help or the version); it failed, and said why on standard error
// (a bad key file, unreadable data, a failed write, memory ran out); or
// the command line is wrong.
constexpr int k_gepkey_success = 0;
constexpr int k_gepkey_failure = 1;
constexpr int k_gepkey_usage = 2;

// Prints "gepkey: MESSAGE" and a newline on `err`.
void print_error(std::FILE* err, const std::string& message);

// Formats like printf into a string of any length.
[[gnu::format(printf, 1, 2)]] std::string format_text(const char* format, ...);

}  // namespace gepfit

#endif  // GEPFIT_GEPKEY_MESSAGES_H_
