#ifndef GEPFIT_TESTS_SUPPORT_FORMULA_READER_H_
#define GEPFIT_TESTS_SUPPORT_FORMULA_READER_H_

#include <optional>
#include <string>
#include <vector>

namespace gepfit::testing {

// Reads a formula as the compact formula writes it and evaluates it with
// the evaluator's operations (a^b is |a|^b, / is the protected division,
// sqrt and log take |a|), on inputs named a, b, c, ... by their index.
// Precedence: ^ (to the right) over a leading minus over * and / over +
// and -. Empty when the text does not read as a whole.
class formula_reader {
 public:
  explicit formula_reader(std::string text) : text_(std::move(text)) {}

  std::optional<double> value(const std::vector<double>& row);

 private:
  double sum();
  double product();
  double unary();
  double power();
  double primary();
  bool take(char c);
  void skip_spaces();

  std::string text_;
  std::size_t at_ = 0;
  const std::vector<double>* row_ = nullptr;
  bool failed_ = false;
};

}  // namespace gepfit::testing

#endif  // GEPFIT_TESTS_SUPPORT_FORMULA_READER_H_
