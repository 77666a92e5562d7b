/*
 * Names a model's input variables, checks lists of names, and writes names for the consoles.
 * input_name picks a default name. check_names and check_header find the first fault in a list.
 * console_name quotes any name that is not a plain identifier. variable_names extends the input
 * names with free names for appended variables. Both checks share check_one for faults a name has
 * alone and a map from name to first index for repeats.
 */
#include "expr/input_name.h"

#include <algorithm>
#include <map>
#include <set>

#include "expr/limits.h"

namespace gepfit {
namespace {

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The faults a name has alone.
name_verdict check_one(const std::string& name, int index) {
  if (name.empty()) return {name_fault::empty, index};
  // The code is an unsigned byte, 0 to 31 or 127, so a result of -1 means the name has no control
  // byte.
  if (const int code = first_control_byte(name); code >= 0) {
    return {name_fault::control_byte, index, -1, code};
  }
  return {};
}

// `base` with the number n added, a '_' between them when base ends in a
// digit, so that the number stays apart from it.
std::string numbered(const std::string& base, int n) {
  // numbered("x2", 1) gives "x2_1", while numbered("d", 1) gives "d1"; without the '_', "x2" and 1
  // would read as "x21".
  const bool digit_end = !base.empty() && is_ascii_digit(base.back());
  return base + (digit_end ? "_" : "") + std::to_string(n);
}

}  // namespace

std::string input_name(int k, const std::vector<std::string>& names) {
  if (k >= 0 && static_cast<std::size_t>(k) < names.size() &&
      !names[k].empty()) {
    return names[k];
  }
  constexpr int k_letters = 26;
  // k from 0 to 25 gives 'a' to 'z'; k = 26 falls through to "x27".
  if (k >= 0 && k < k_letters) return std::string(1, terminal_letter(k));
  return "x" + std::to_string(k + 1);
}

bool is_control_byte(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 0x20 || code == 0x7F;
}

int first_control_byte(std::string_view text) {
  for (char c : text) {
    if (is_control_byte(c)) return static_cast<unsigned char>(c);
  }
  return -1;
}

name_verdict check_names(const std::vector<std::string>& names) {
  std::map<std::string, int> seen;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int index = static_cast<int>(i);
    if (const name_verdict alone = check_one(names[i], index); !alone.ok()) {
      return alone;
    }
    // emplace keeps the first index of a name, so at->second is the earliest holder: {"a","b","a"}
    // gives repeated, index 2, first 0.
    const auto [at, added] = seen.emplace(names[i], index);
    if (!added) return {name_fault::repeated, index, at->second};
  }
  return {};
}

name_verdict check_header(const std::vector<std::string>& fields, int ninputs) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (const int code = first_control_byte(fields[i]); code >= 0) {
      return {name_fault::control_byte, static_cast<int>(i), -1, code};
    }
  }
  const std::size_t end =
      std::min(fields.size(), static_cast<std::size_t>(ninputs) + 1);
  // Zero inputs, or a header of the target alone, leaves no input names to compare.
  if (end <= 1) return {};
  name_verdict inputs = check_names(
      std::vector<std::string>(fields.begin() + 1, fields.begin() + end));
  if (inputs.ok()) return inputs;
  // Counted among the fields, where the target is field 0.
  ++inputs.index;
  if (inputs.first >= 0) ++inputs.first;
  return inputs;
}

bool is_plain_identifier(std::string_view name) {
  if (name.empty() || !(is_ascii_letter(name[0]) || name[0] == '_')) {
    return false;
  }
  for (char c : name) {
    if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '_') return false;
  }
  return true;
}

std::string console_name(std::string_view name) {
  // A formula writes an infinite or NaN number as these words.
  const bool number_word = name == "inf" || name == "nan";
  if (is_plain_identifier(name) && !number_word) return std::string(name);
  std::string quoted = "\"";
  for (char c : name) {
    // A control byte is written as \xHH by printable_symbol, so the quoted name stays on one line.
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (is_control_byte(c)) {
      quoted += printable_symbol(c);
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::vector<std::string> variable_names(const std::vector<std::string>& inputs,
                                        int total) {
  std::vector<std::string> names = inputs;
  const int ninputs = static_cast<int>(inputs.size());
  // A default name stays with its own variable: no other takes it.
  std::set<std::string> taken(inputs.begin(), inputs.end());
  std::set<std::string> defaults;
  // Every appended variable's own default name is reserved up front, so a numbered name taken
  // earlier never claims a later variable's default.
  for (int k = ninputs; k < total; ++k) defaults.insert(input_name(k));
  for (int k = ninputs; k < total; ++k) {
    const std::string base = input_name(k);
    std::string name = base;
    // The base may equal its own default; only numbered names must avoid the defaults. With inputs
    // {"d"} and total 5, the result is d, b, c, d1, e.
    for (int n = 1;
         taken.count(name) > 0 || (name != base && defaults.count(name) > 0);
         ++n) {
      name = numbered(base, n);
    }
    taken.insert(name);
    names.push_back(name);
  }
  return names;
}

}  // namespace gepfit
