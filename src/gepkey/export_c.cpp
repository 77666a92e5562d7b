// The final model as a C function that computes what gepfit computes, bit
// for bit, when compiled without fast-math and with -ffp-contract=off.
#include <cmath>
#include <iterator>
#include <set>

#include "gepkey/column_units.h"
#include "gepkey/emit_tree.h"
#include "gepkey/escape.h"
#include "gepkey/export.h"

namespace gepfit {
namespace {

// How C writes each function symbol; the protected operations call
// helpers, written only when the model uses them.
constexpr function_form k_forms[] = {
    {'+', "(", " + ", ")"},
    {'-', "(", " - ", ")"},
    {'*', "(", " * ", ")"},
    {'/', "gep_div(", ", ", ")",
     "/* x / 0 gives the negated sign of x (0 for 0 / 0), not an infinity. */\n"
     "static double gep_div(double a, double b) {\n"
     "  if (b != 0.0) return a / b;\n"
     "  if (a < 0.0) return 1.0;\n"
     "  if (a > 0.0) return -1.0;\n"
     "  return 0.0;\n"
     "}\n"},
    {'^', "gep_pow(", ", ", ")",
     "/* The power of the absolute value of the base. */\n"
     "static double gep_pow(double a, double b) { return pow(fabs(a), b); }\n"},
    {'A', "fabs(", nullptr, ")"},
    {'C', "cos(", nullptr, ")"},
    {'D', "gep_cbrt(", nullptr, ")",
     "/* The cube root through pow with the double nearest 1/3, sign kept. */\n"
     "static double gep_cbrt(double a) {\n"
     "  const double s = a > 0.0 ? 1.0 : (a < 0.0 ? -1.0 : 0.0);\n"
     "  return s * pow(fabs(a), 0.3333333333333333);\n"
     "}\n"},
    {'E', "exp(", nullptr, ")"},
    {'L', "gep_log(", nullptr, ")",
     "/* The logarithm of the absolute value. */\n"
     "static double gep_log(double a) { return log(fabs(a)); }\n"},
    {'Q', "gep_sqrt(", nullptr, ")",
     "/* The square root of the absolute value. */\n"
     "static double gep_sqrt(double a) { return sqrt(fabs(a)); }\n"},
    {'R', "round(", nullptr, ")"},  // halves away from zero
    {'S', "sin(", nullptr, ")"},
};
static_assert(std::size(k_forms) == k_function_count);
static_assert(forms_follow_symbol_table(k_forms));

constexpr special_numbers k_c_numbers = {"NAN", "INFINITY"};

std::string c_number(double value) {
  return number_literal(value, k_c_numbers);
}

// A number of an extended model: always a double, NaN with its sign.
std::string c_double(double value) {
  return double_number_literal(value, k_c_numbers);
}

std::string file_comment(const key_model& model,
                         const std::vector<std::string>& names) {
  std::string text =
      "/* The final model of the gepfit key file " + c_comment(model.path) +
      ", exported by\n"
      " * gepkey: gepkey_model(x) computes what gepfit computes for its " +
      (model.extended() != nullptr ? "extended\n * model, "
                                   : "last\n * appended variable, ") +
      model_variable_names(model, names)[model.final_variable()] +
      ", bit for bit when compiled without -ffast-math\n"
      " * and with -ffp-contract=off. x holds the inputs in the column order "
      "of\n"
      " * the data file:";
  for (int k = 0; k < model.initial_nvars(); ++k) {
    text += (k % 4 == 0 ? "\n *  " : "") + std::string(" x[") +
            std::to_string(k) + "] " + c_comment_name(names[k]) + ";";
  }
  if (const std::string units = units_line(model, unit_as_written);
      !units.empty()) {
    text += "\n * Units: " + c_comment(units);
  }
  return text + "\n */\n#include <math.h>\n\n";
}

// The constants of the genes, in the order the body reads them. They are
// read at run time: a compiler computes a math function of a constant in
// advance, correctly rounded, where the math library gepfit calls may round
// the other way.
std::string constant_array(const std::vector<double>& constants) {
  if (constants.empty()) return "";
  std::string text =
      "/* The genes' constants, volatile so that no compiler computes a\n"
      " * function of them in advance, rounded otherwise than the math\n"
      " * library at run time. */\n"
      "static const volatile double k[] = {";
  for (double value : constants) text += "\n    " + c_double(value) + ",";
  return text + "\n};\n\n";
}

}  // namespace

std::string export_c(const key_model& model,
                     const std::vector<std::string>& names) {
  std::set<operation> used;
  std::vector<double> constants;
  code_language c;
  c.variable = [&](int index) { return indexed_variable(model, index); };
  c.zero = "0.0";
  c.constant = [&](double value) {
    constants.push_back(value);
    return "k[" + std::to_string(constants.size() - 1) + "]";
  };
  c.forms = k_forms;
  const auto number = model.extended() != nullptr ? c_double : c_number;
  const std::string body = model_body(
      model, model_variable_names(model, names), c,
      [](const std::string& name, const std::string& expression,
         const std::string& letter) {
        return "  const double " + name + " = " + expression + ";" +
               (letter.empty() ? "" : "  /* " + letter + " */") + "\n";
      },
      number, used);
  std::string text = file_comment(model, names);
  return text + used_helpers(k_forms, used, "", "\n") +
         constant_array(constants) +
         "double gepkey_model(const double* x) {\n" + body + "  return " +
         model_value(model, c, number) + ";\n}\n";
}

}  // namespace gepfit
