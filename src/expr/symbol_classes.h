#ifndef GEPFIT_EXPR_SYMBOL_CLASSES_H_
#define GEPFIT_EXPR_SYMBOL_CLASSES_H_

#include <array>

namespace gepfit {

// The Karva reading rules of one alphabet: how many operands each symbol
// takes, looked up by byte. A symbol in `terminals` is a terminal (its
// first position there is its column); else one in `functions1` takes one
// operand; any other symbol takes two in the body of a gene, but as the
// first symbol only when it is in `functions2`: a first symbol in no set
// leaves the gene without a reading. The decoder, the flat programs and
// the key file reader all read genes through this class.
class symbol_classes {
 public:
  // The sets are NUL-terminated; they need not outlive the classes.
  symbol_classes(const char* terminals,
                 const char* functions1,
                 const char* functions2);

  // Arguments a symbol takes in the body of a gene: 0, 1 or 2.
  int body_arity(char symbol) const { return body_arity_[index(symbol)]; }
  // Arguments of a first symbol, or -1 when it is in no set.
  int root_arity(char symbol) const { return root_arity_[index(symbol)]; }
  // True when the symbol is in one of the three sets.
  bool in_any_set(char symbol) const { return root_arity(symbol) >= 0; }
  // The first position of a terminal symbol in `terminals`.
  int column(char symbol) const { return column_[index(symbol)]; }

 private:
  static unsigned char index(char symbol) {
    return static_cast<unsigned char>(symbol);
  }
  std::array<signed char, 256> body_arity_{};
  std::array<signed char, 256> root_arity_{};
  std::array<int, 256> column_{};
};

}  // namespace gepfit

#endif  // GEPFIT_EXPR_SYMBOL_CLASSES_H_
