// The model as a SymPy expression over symbols named like the inputs, for
// simplifying, differentiating or printing it in other forms.
#include <cmath>
#include <iterator>
#include <set>

#include "gepkey/column_units.h"
#include "gepkey/emit_tree.h"
#include "gepkey/escape.h"
#include "gepkey/export.h"

namespace gepfit {
namespace {

// How SymPy writes each function symbol; the protected operations and
// the rounding call helpers, written only when the model uses them.
constexpr function_form k_forms[] = {
    {'+', "(", " + ", ")"},
    {'-', "(", " - ", ")"},
    {'*', "(", " * ", ")"},
    {'/', "_div(", ", ", ")",
     "def _div(num, den):\n"
     "    # x / 0 gives the negated sign of x (0 for 0 / 0).\n"
     "    return sympy.Piecewise((num / den, sympy.Ne(den, 0)), "
     "(-sympy.sign(num), True))\n"},
    {'^', "(sympy.Abs(", ") ** ", ")"},
    {'A', "sympy.Abs(", nullptr, ")"},
    {'C', "sympy.cos(", nullptr, ")"},
    {'D', "_cbrt(", nullptr, ")",
     "def _cbrt(value):\n"
     "    # The real cube root, sign kept.\n"
     "    return sympy.sign(value) * sympy.Abs(value) ** sympy.Rational(1, "
     "3)\n"},
    {'E', "sympy.exp(", nullptr, ")"},
    {'L', "sympy.log(sympy.Abs(", nullptr, "))"},
    {'Q', "sympy.sqrt(sympy.Abs(", nullptr, "))"},
    {'R', "_round(", nullptr, ")",
     "def _round(value):\n"
     "    # Halfway cases away from zero.\n"
     "    return sympy.sign(value) * sympy.floor(sympy.Abs(value) + "
     "sympy.Rational(1, 2))\n"},
    {'S', "sympy.sin(", nullptr, ")"},
};
static_assert(std::size(k_forms) == k_function_count);
static_assert(forms_follow_symbol_table(k_forms));

std::string sympy_number(double value) {
  if (std::isnan(value)) return "sympy.nan";
  if (std::isinf(value)) return value > 0 ? "sympy.oo" : "-sympy.oo";
  return exact_text(value);
}

// The Python name of variable `index`: its letter up to z.
std::string identifier(int index) {
  return index < 26 ? variable_letter(index) : "v" + std::to_string(index);
}

}  // namespace

std::string export_sympy(const key_model& model,
                         const std::vector<std::string>& names) {
  std::set<operation> used;
  code_language sympy;
  sympy.variable = identifier;
  sympy.zero = "0";
  sympy.constant = sympy_number;
  sympy.forms = k_forms;
  const std::string body = model_body(
      model, model_variable_names(model, names), sympy,
      [](const std::string& name, const std::string& expression,
         const std::string&) { return name + " = " + expression + "\n"; },
      sympy_number, used);
  std::string text =
      "\"\"\"The final model of a gepfit key file as a SymPy expression, "
      "exported by\ngepkey. `model` is its " +
      std::string(model.extended() != nullptr ? "extended model"
                                              : "last appended variable") +
      " over the inputs.\n\"\"\"\nimport sympy\n\n# Key file: " +
      line_comment(model.path) + "\n";
  if (const std::string units = units_line(model, unit_as_written);
      !units.empty()) {
    text += "# Units: " + line_comment(units) + "\n";
  }
  for (int k = 0; k < model.initial_nvars(); ++k) {
    text +=
        identifier(k) + " = sympy.Symbol(" + python_string(names[k]) + ")\n";
  }
  text += "\n";
  // A model that reads no input computes a plain number, which has no
  // free_symbols, subs or diff: sympify makes every model an expression.
  return text + used_helpers(k_forms, used, "\n", "\n") + "\n" + body +
         "model = sympy.sympify(" + model_value(model, sympy, sympy_number) +
         ")\n";
}

}  // namespace gepfit
