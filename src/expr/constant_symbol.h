#ifndef GEPFIT_EXPR_CONSTANT_SYMBOL_H_
#define GEPFIT_EXPR_CONSTANT_SYMBOL_H_

namespace gepfit {

// The terminal that stands for a numeric constant in the genes of the
// extended search. Variables are letters, so it never names one.
constexpr char k_constant_symbol = '?';

// The number of constant terminals among the first `length` symbols.
int count_constants(const char* symbols, int length);

}  // namespace gepfit

#endif  // GEPFIT_EXPR_CONSTANT_SYMBOL_H_
