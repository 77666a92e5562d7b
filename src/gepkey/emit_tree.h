#ifndef GEPFIT_GEPKEY_EMIT_TREE_H_
#define GEPFIT_GEPKEY_EMIT_TREE_H_

#include <cstddef>
#include <functional>
#include <set>
#include <span>
#include <string>

#include "expr/symbol_table.h"
#include "gepkey/key_model.h"
#include "model/linear_model.h"

namespace gepfit {

// How a language writes a function symbol: `before`, the first operand,
// `between`, the second operand, `after`. A one-operand form has no
// `between` and leaves the second operand out, as the operation ignores
// it. `helper`, when set, is code the form calls, which an export writes
// once ahead of a model that uses the symbol.
struct function_form {
  char symbol;  // names the row; checked against the symbol table
  const char* before;
  const char* between;
  const char* after;
  const char* helper = nullptr;
  // Operands inside delimiters of the form's own need no group of theirs.
  bool bare_operands = false;
};

// How one language writes the parts of a formula.
struct code_language {
  // The text of variable `index`: the inputs first, then the appended
  // variables in order.
  std::function<std::string(int index)> variable;
  // The text of 0.0: a missing operand, and the variable being computed,
  // whose place holds 0.0 while the run computes it.
  std::string zero;
  // The text of a numeric constant of a gene of an extended model, which
  // the language reads as that very double.
  std::function<std::string(double value)> constant;
  // The forms of the language's function symbols, in the symbol table's
  // order: form i computes what apply_function computes for symbol i. A
  // symbol without an operation is written as `zero`.
  std::span<const function_form> forms;
  // When set, told every operation the text applies (zero included).
  std::function<void(operation op)> note;
  // The delimiters a form with `bare_operands` drops from an operand that
  // is one group within them, and that a form equal to them (its operands
  // between `group_open` and `group_close`) then drops.
  std::string group_open;
  std::string group_close;
  // When `hoist` is set, a subexpression nested `max_nesting` functions
  // deep is handed to it, and the text it returns (a temporary) stands for
  // the subexpression from then on.
  int max_nesting = 0;
  std::function<std::string(const std::string& expression)> hoist;
};

// A language's forms, one per symbol in the symbol table's order: the
// same symbols, and a `between` exactly for the two-operand ones.
template <typename Form, std::size_t N>
constexpr bool forms_follow_symbol_table(const Form (&forms)[N]) {
  if (!follows_symbol_table(forms)) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if ((forms[i].between != nullptr) != (k_function_symbols[i].arity == 2))
      return false;
  }
  return true;
}

// The helpers of the forms whose operation is in `used`, in the symbol
// table's order, each between `before` and `after`.
std::string used_helpers(std::span<const function_form> forms,
                         const std::set<operation>& used,
                         const std::string& before,
                         const std::string& after);

// What stands for a terminal node of a tree in a language's text.
using terminal_text = std::function<std::string(const etnode& terminal)>;

// The text of `tree`, which computes what eval_etnode computes on it: a
// terminal is written by `terminal`, a function node applies its symbol to
// its operands (0.0 for a missing one), written into one buffer.
std::string emit_tree(const etnode* tree,
                      const code_language& language,
                      const terminal_text& terminal);

// The text of record k's expression before scaling: its decoded tree, each
// terminal reading its variable.
std::string emit_record(const key_model& model,
                        int k,
                        const code_language& language);

// The text of a gene of an extended model: its tree, built by
// build_constant_et, each terminal reading its input or its constant.
std::string emit_gene(const etnode* tree, const code_language& language);

// exact_text (the shortest decimal text that reads back as `value`) with
// ".0" after a text that reads as an integer, so that C and Python read it
// as a double, the sign of -0.0 kept.
std::string double_literal(double value);

// How a language writes the values that have no decimal text.
struct special_numbers {
  const char* nan;       // a quiet NaN
  const char* infinity;  // +inf; -inf is "-" followed by it
};

// A number as `language` reads it: exact_text, or its NaN or infinity.
std::string number_literal(double value, const special_numbers& language);

// A number that must read as a double (double_literal), the sign of a NaN
// kept ("-" before its NaN).
std::string double_number_literal(double value,
                                  const special_numbers& language);

}  // namespace gepfit

#endif  // GEPFIT_GEPKEY_EMIT_TREE_H_
