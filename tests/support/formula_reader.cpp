/*
 * Evaluates a formula written by the compact formula for one row of inputs, by recursive descent.
 * value resets the cursor and the failure flag; sum, product, unary, power and primary each read
 * one level of precedence and call the next one down, and take skips spaces and consumes an
 * operator only when it is there. An error sets failed_ and returns 0 instead of stopping, so
 * parsing runs on and value turns the flag, or any text left over, into an empty result.
 */
#include "support/formula_reader.h"

#include <cctype>
#include <cstdlib>

#include "expr/eval.h"
#include "expr/symbol_table.h"

namespace gepfit::testing {

std::optional<double> formula_reader::value(const std::vector<double>& row) {
  at_ = 0;
  failed_ = false;
  row_ = &row;
  const double v = sum();
  skip_spaces();
  if (failed_ || at_ != text_.size()) return std::nullopt;
  return v;
}

void formula_reader::skip_spaces() {
  while (at_ < text_.size() && text_[at_] == ' ') ++at_;
}

bool formula_reader::take(char c) {
  skip_spaces();
  if (at_ < text_.size() && text_[at_] == c) {
    ++at_;
    return true;
  }
  return false;
}

double formula_reader::sum() {
  double v = product();
  for (;;) {
    if (take('+')) {
      v = ops::add(v, product());
    } else if (take('-')) {
      v = ops::subtract(v, product());
    } else {
      return v;
    }
  }
}

double formula_reader::product() {
  double v = unary();
  for (;;) {
    if (take('*')) {
      v = ops::multiply(v, unary());
    } else if (take('/')) {
      v = ops::divide(v, unary());
    } else {
      return v;
    }
  }
}

// A leading minus wraps power, so -a^2 reads as -(a^2).
double formula_reader::unary() { return take('-') ? -unary() : power(); }

double formula_reader::power() {
  const double base = primary();
  // The exponent is read by unary, which makes ^ associate to the right and lets an exponent carry
  // a sign.
  return take('^') ? ops::power(base, unary()) : base;
}

double formula_reader::primary() {
  skip_spaces();
  if (take('(')) {
    const double v = sum();
    if (!take(')')) failed_ = true;
    return v;
  }
  const char* start = text_.c_str() + at_;
  if (at_ < text_.size() && (std::isdigit(text_[at_]) || text_[at_] == '.')) {
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    at_ += static_cast<std::size_t>(end - start);
    return v;
  }
  std::string word;
  while (at_ < text_.size() && std::isalnum(text_[at_])) word += text_[at_++];
  if (word == "inf" || word == "nan") return std::strtod(word.c_str(), nullptr);
  if (word.size() == 1 && std::islower(word[0])) {
    const std::size_t k = static_cast<std::size_t>(word[0] - 'a');
    // A letter past the row's size falls through to the function names and then fails.
    if (k < row_->size()) return (*row_)[k];
  }
  for (const function_symbol& f : k_function_symbols) {
    if (f.arity == 1 && word == f.name && take('(')) {
      const double v = sum();
      if (!take(')')) failed_ = true;
      return apply_function(f.symbol, v, 0.0);
    }
  }
  failed_ = true;
  return 0.0;
}

}  // namespace gepfit::testing
