// The final model as a pure Python function that computes what gepfit
// computes: Python's floats are C doubles and its math module calls the
// same C library, so only the places where math raises need a helper.
#include <cmath>
#include <iterator>
#include <set>

#include "gepkey/column_units.h"
#include "gepkey/emit_tree.h"
#include "gepkey/escape.h"
#include "gepkey/export.h"

namespace gepfit {
namespace {

// How Python writes each function symbol. The protected operations, and
// the functions whose math counterparts raise where C returns a value,
// call helpers, written only when the model uses them.
constexpr function_form k_forms[] = {
    {'+', "(", " + ", ")"},
    {'-', "(", " - ", ")"},
    {'*', "(", " * ", ")"},
    {'/', "_div(", ", ", ")",
     "def _div(a, b):\n"
     "    # x / 0 gives the negated sign of x (0 for 0 / 0), not an error.\n"
     "    if b != 0.0:\n"
     "        return a / b\n"
     "    if a < 0.0:\n"
     "        return 1.0\n"
     "    if a > 0.0:\n"
     "        return -1.0\n"
     "    return 0.0\n"},
    {'^', "_pow(", ", ", ")",
     "def _pow(a, b):\n"
     "    # pow(|a|, b); 0 to a negative power and overflow give inf, as in "
     "C.\n"
     "    try:\n"
     "        return math.pow(abs(a), b)\n"
     "    except (ValueError, OverflowError):\n"
     "        return math.inf\n"},
    {'A', "abs(", nullptr, ")"},
    {'C', "_cos(", nullptr, ")",
     "def _cos(a):\n"
     "    # cos of an infinity is NaN, as in C.\n"
     "    return math.nan if math.isinf(a) else math.cos(a)\n"},
    {'D', "_cbrt(", nullptr, ")",
     "def _cbrt(a):\n"
     "    # The cube root through pow with the double nearest 1/3, sign "
     "kept.\n"
     "    s = 1.0 if a > 0.0 else (-1.0 if a < 0.0 else 0.0)\n"
     "    return s * math.pow(abs(a), 0.3333333333333333)\n"},
    {'E', "_exp(", nullptr, ")",
     "def _exp(a):\n"
     "    # Overflow gives inf, as in C.\n"
     "    try:\n"
     "        return math.exp(a)\n"
     "    except OverflowError:\n"
     "        return math.inf\n"},
    {'L', "_log(", nullptr, ")",
     "def _log(a):\n"
     "    # The logarithm of |a|; log 0 is -inf, as in C.\n"
     "    a = abs(a)\n"
     "    return -math.inf if a == 0.0 else math.log(a)\n"},
    {'Q', "math.sqrt(abs(", nullptr, "))"},
    {'R', "_round(", nullptr, ")",
     "def _round(a):\n"
     "    # Halfway cases away from zero, as C's round (Python's round()\n"
     "    # takes them to even). a - floor(a) is exact for a double.\n"
     "    if not math.isfinite(a):\n"
     "        return a\n"
     "    r = math.floor(abs(a))\n"
     "    if abs(a) - r >= 0.5:\n"
     "        r += 1\n"
     "    return math.copysign(float(r), a)\n"},
    {'S', "_sin(", nullptr, ")",
     "def _sin(a):\n"
     "    # sin of an infinity is NaN, as in C.\n"
     "    return math.nan if math.isinf(a) else math.sin(a)\n"},
};
// The table needs one form per function symbol, in the order of the symbol table, because a
// symbol's position finds its form; either check fails the build when a row is missing or out of
// place.
static_assert(std::size(k_forms) == k_function_count);
static_assert(forms_follow_symbol_table(k_forms));

// Python has no literal for NaN or the infinities, so numbers take these names from the math
// module, which the docstring's text always imports.
constexpr special_numbers k_python_numbers = {"math.nan", "math.inf"};

// Writes the scale numbers of a chain of appended variables; an extended model's numbers go
// through python_float instead.
std::string python_number(double value) {
  return number_literal(value, k_python_numbers);
}

// A number of an extended model: always a float, so that arithmetic on
// constants alone rounds as C's, and NaN with its sign.
std::string python_float(double value) {
  return double_number_literal(value, k_python_numbers);
}

// Builds the module's head: a docstring naming what gepkey_model computes and the final variable's
// name, the math import that the helpers and special numbers need, then comments giving the key
// file's path and the inputs as x[k] with their names.
std::string module_docstring(const key_model& model,
                             const std::vector<std::string>& names) {
  std::string text =
      "\"\"\"The final model of a gepfit key file, exported by gepkey.\n\n"
      "gepkey_model(x) computes what gepfit computes for its " +
      std::string(model.extended() != nullptr ? "extended\nmodel, "
                                              : "last appended\nvariable, ") +
      model_variable_names(model, names)[model.final_variable()] +
      ", to the last bit. x holds the inputs in the column order of\n"
      "the data file, listed below. Where Python's math raises, the helpers\n"
      "return what C's math library returns.\n"
      "\"\"\"\n"
      "import math\n\n";
  text += "# Key file: " + line_comment(model.path) + "\n# Inputs:";
  // Four inputs share each comment line: k from 0 to 3 fill the first, and k = 4 starts the next.
  for (int k = 0; k < model.initial_nvars(); ++k) {
    text += (k % 4 == 0 ? "\n#  " : "") + std::string(" x[") +
            std::to_string(k) + "] " + python_comment_name(names[k]) + ";";
  }
  // An empty units_line leaves the Units line out.
  if (const std::string units = units_line(model, unit_as_written);
      !units.empty()) {
    text += "\n# Units: " + line_comment(units);
  }
  return text + "\n\n";
}

}  // namespace

// Describes Python to model_body: inputs and appended variables are named by indexed_variable,
// constants are written inline as floats, and operations use the forms above. model_body adds each
// operation it emits to `used`, so only those helpers are written ahead of gepkey_model.
std::string export_python(const key_model& model,
                          const std::vector<std::string>& names) {
  std::set<operation> used;
  code_language python;
  python.variable = [&](int index) { return indexed_variable(model, index); };
  python.zero = "0.0";
  python.constant = python_float;
  python.forms = k_forms;
  // A chain's scale numbers use python_number, and an extended model's coefficients use
  // python_float, matching the kinds of literals the C export picks.
  const auto number =
      model.extended() != nullptr ? python_float : python_number;
  const std::string body = model_body(
      model, model_variable_names(model, names), python,
      [](const std::string& name, const std::string& expression,
         const std::string& letter) {
        // Each assignment sits four spaces into gepkey_model's body. The letter of an appended
        // variable follows as a trailing comment, and temporaries and genes pass an empty letter,
        // so they get none.
        return "    " + name + " = " + expression +
               (letter.empty() ? "" : "  # " + letter) + "\n";
      },
      number, used);
  std::string text = module_docstring(model, names);
  // The helpers sit between the module head and gepkey_model, with blank lines between them. The
  // function first turns each input into a float, so that integers given in x take part as
  // doubles, as in C, rather than as Python's exact integers.
  return text + used_helpers(k_forms, used, "", "\n\n") +
         "def gepkey_model(x):\n" + "    x = [float(value) for value in x]\n" +
         body + "    return " + model_value(model, python, number) + "\n";
}

}  // namespace gepfit
