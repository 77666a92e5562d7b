#ifndef GEPFIT_EXPR_SYMBOL_TABLE_H_
#define GEPFIT_EXPR_SYMBOL_TABLE_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "expr/operations.h"

namespace gepfit {

// A function symbol of the gene alphabet and everything that follows from
// it. The evaluators, the renderer, the costing of jobs and every export
// look symbols up here instead of knowing them.
struct function_symbol {
  char symbol;
  int arity;     // the operands it takes by nature: 1 or 2
  operation op;  // what it computes
  // How a formula writes it: a one-operand symbol as this name before its
  // parenthesised operand, a two-operand one as its own character between
  // its operands.
  const char* name;
  // What applying it to every row costs, in units of one addition; library
  // calls weigh most.
  int cost;
};

// Every symbol that computes something, in the order of `operation`. The
// -o and -O sets may hold other symbols too; those compute 0.0
// (operation::zero) and print without a name.
inline constexpr std::array<function_symbol, 13> k_function_symbols{{
    {'+', 2, operation::add, "+", 1},
    {'-', 2, operation::subtract, "-", 1},
    {'*', 2, operation::multiply, "*", 1},
    {'/', 2, operation::divide, "/", 1},
    {'^', 2, operation::power, "^", 40},
    {'A', 1, operation::absolute, "abs", 1},
    {'C', 1, operation::cosine, "cos", 25},
    {'D', 1, operation::cube_root, "cbrt", 40},
    {'E', 1, operation::exponential, "exp", 15},
    {'L', 1, operation::logarithm, "log", 15},
    {'Q', 1, operation::square_root, "sqrt", 1},
    {'R', 1, operation::round, "round", 1},
    {'S', 1, operation::sine, "sin", 25},
}};

inline constexpr std::size_t k_function_count = k_function_symbols.size();

// The cost of a function symbol without an operation: filling its rows.
inline constexpr int k_zero_cost = 1;

namespace symbol_table_detail {

// Entry i computes operation i + 1, so an operation finds its entry
// directly; every symbol is listed once; a two-operand symbol's name is
// its character.
constexpr bool table_is_consistent() {
  if (static_cast<std::size_t>(operation::sine) != k_function_count) {
    return false;
  }
  for (std::size_t i = 0; i < k_function_count; ++i) {
    const function_symbol& f = k_function_symbols[i];
    if (static_cast<std::size_t>(f.op) != i + 1) return false;
    if (f.arity != 1 && f.arity != 2) return false;
    if (f.arity == 2 &&
        std::string_view(f.name) != std::string_view(&f.symbol, 1))
      return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (k_function_symbols[j].symbol == f.symbol) return false;
    }
  }
  return true;
}
static_assert(table_is_consistent());

// The table position of every byte; k_function_count for a byte that is
// no function symbol.
constexpr std::array<unsigned char, 256> make_positions() {
  std::array<unsigned char, 256> positions{};
  positions.fill(static_cast<unsigned char>(k_function_count));
  for (std::size_t i = 0; i < k_function_count; ++i) {
    positions[static_cast<unsigned char>(k_function_symbols[i].symbol)] =
        static_cast<unsigned char>(i);
  }
  return positions;
}
inline constexpr std::array<unsigned char, 256> k_positions = make_positions();

}  // namespace symbol_table_detail

// The position of `symbol` in k_function_symbols, or k_function_count for
// a symbol without an operation.
constexpr std::size_t symbol_position(char symbol) {
  return symbol_table_detail::k_positions[static_cast<unsigned char>(symbol)];
}

// The table entry of a symbol, or null for one without an operation.
constexpr const function_symbol* find_function_symbol(char symbol) {
  const std::size_t at = symbol_position(symbol);
  return at < k_function_count ? &k_function_symbols[at] : nullptr;
}

// The position in k_function_symbols of an operation other than zero.
constexpr std::size_t position_of(operation op) {
  return static_cast<std::size_t>(op) - 1;
}

// The operation of a function symbol, whatever set it stands in.
constexpr operation operation_of(char symbol) {
  const function_symbol* f = find_function_symbol(symbol);
  return f != nullptr ? f->op : operation::zero;
}

// The cost of applying an operation to every row.
constexpr int cost_of(operation op) {
  return op == operation::zero ? k_zero_cost
                               : k_function_symbols[position_of(op)].cost;
}

// The name write_et gives a symbol of the one-operand set, or null when it
// has none: a symbol without an operation, or a two-operand symbol placed
// there, is written as bare parentheses.
constexpr const char* one_operand_name(char symbol) {
  const function_symbol* f = find_function_symbol(symbol);
  return f != nullptr && f->arity == 1 ? f->name : nullptr;
}

// True when `rows`, a table of one row per function symbol (a language's
// way of writing each, say), lists the symbols in k_function_symbols'
// order, so that position i of either means the same symbol.
template <typename Row, std::size_t N>
constexpr bool follows_symbol_table(const Row (&rows)[N]) {
  if (N != k_function_count) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].symbol != k_function_symbols[i].symbol) return false;
  }
  return true;
}

}  // namespace gepfit

#endif  // GEPFIT_EXPR_SYMBOL_TABLE_H_
