// The model as LaTeX, one aligned line per appended variable, for papers
// and notes; gepfit's protected operations are named in a comment.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "expr/input_name.h"
#include "gepkey/column_units.h"
#include "gepkey/emit_tree.h"
#include "gepkey/escape.h"
#include "gepkey/export.h"

namespace gepfit {
namespace {

// A number as LaTeX, written by `write` when finite, its exponent as a
// power of ten.
std::string latex_value(double value, std::string (*write)(double)) {
  if (std::isnan(value)) return "\\mathrm{NaN}";
  if (std::isinf(value)) return value > 0 ? "\\infty" : "-\\infty";
  const std::string text = write(value);
  const std::size_t exponent = text.find('e');
  if (exponent == std::string::npos) return text;
  return text.substr(0, exponent) + " \\times 10^{" +
         std::to_string(std::atoi(text.c_str() + exponent + 1)) + "}";
}

std::string six_digits(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return buffer;
}

// The coefficients of a chain, rounded for reading.
std::string latex_number(double value) {
  return latex_value(value, six_digits);
}

// The numbers of an extended model, in full.
std::string latex_exact(double value) { return latex_value(value, exact_text); }

// A constant of a gene, a negative one in parentheses.
std::string latex_constant(double value) {
  const std::string text = latex_exact(value);
  return std::signbit(value) && !std::isnan(value)
             ? "\\left(" + text + "\\right)"
             : text;
}

// A single letter stays itself, letters and a number become a subscript
// (x1 is x_{1}), another plain identifier is upright with its specials
// escaped, and any other name is quoted text, so that its spaces and
// operators read as part of it.
std::string latex_name(const std::string& name) {
  if (!is_plain_identifier(name)) return latex_quoted(name);
  std::size_t letters = 0;
  while (letters < name.size() && std::isalpha((unsigned char)name[letters])) {
    ++letters;
  }
  std::size_t digits = letters;
  while (digits < name.size() && std::isdigit((unsigned char)name[digits])) {
    ++digits;
  }
  if (letters == 1 && name.size() == 1) return name;
  if (letters >= 1 && digits == name.size() && digits > letters) {
    const std::string base = name.substr(0, letters);
    return (letters == 1 ? base : "\\mathit{" + base + "}") + "_{" +
           name.substr(letters) + "}";
  }
  return latex_upright(name);
}

// How LaTeX writes each function symbol. A form with delimiters of its
// own takes its operands bare, without their outer parentheses; a sum,
// difference or product keeps them, since its operands stand side by side.
constexpr function_form k_forms[] = {
    {'+', "\\left(", " + ", "\\right)"},
    {'-', "\\left(", " - ", "\\right)"},
    {'*', "\\left(", " \\cdot ", "\\right)"},
    {'/', "\\frac{", "}{", "}", nullptr, true},
    {'^', "\\left|", "\\right|^{", "}", nullptr, true},
    {'A', "\\left|", nullptr, "\\right|", nullptr, true},
    {'C', "\\cos\\left(", nullptr, "\\right)", nullptr, true},
    {'D', "\\sqrt[3]{", nullptr, "}", nullptr, true},
    {'E', "\\exp\\left(", nullptr, "\\right)", nullptr, true},
    {'L', "\\ln\\left|", nullptr, "\\right|", nullptr, true},
    {'Q', "\\sqrt{\\left|", nullptr, "\\right|}", nullptr, true},
    {'R', "\\operatorname{round}\\left(", nullptr, "\\right)", nullptr, true},
    {'S', "\\sin\\left(", nullptr, "\\right)", nullptr, true},
};
static_assert(std::size(k_forms) == k_function_count);
static_assert(forms_follow_symbol_table(k_forms));

}  // namespace

std::string export_latex(const key_model& model,
                         const std::vector<std::string>& names) {
  std::vector<std::string> variables = model_variable_names(model, names);
  for (std::string& name : variables) name = latex_name(name);
  code_language latex;
  latex.variable = [&](int index) { return variables[index]; };
  latex.zero = "0";
  latex.constant = latex_constant;
  latex.forms = k_forms;
  latex.group_open = "\\left(";
  latex.group_close = "\\right)";
  std::string text =
      "% The final model of the gepfit key file " + line_comment(model.path) +
      ", exported by gepkey.\n"
      "% As gepfit computes them: x/0 is -sign(x) (0/0 is 0), the power,\n"
      "% log and square root take |a|, the cube root keeps the sign, and\n"
      "% round takes halves away from zero.\n";
  if (const std::string units = units_line(model, latex_unit);
      !units.empty()) {
    text += "% Units: " + line_comment(units) + "\n";
  }
  text += "\\begin{aligned}\n";
  if (const linear_model* extended = model.extended()) {
    std::vector<std::string> genes;
    for (const et_ptr& tree : extended_trees(model)) {
      genes.push_back(emit_gene(tree.get(), latex));
    }
    return text + variables[model.final_variable()] +
           " &= " + linear_text(*extended, genes, "\\cdot", latex_exact) +
           "\n\\end{aligned}\n";
  }
  const std::vector<bool> in_model = records_in_model(model);
  for (int k = 0; k < model.nrecords(); ++k) {
    if (!in_model[k]) continue;
    const int index = model.initial_nvars() + k;
    text += variables[index] + " &= " +
            scaled_text(model.key.records[k], emit_record(model, k, latex),
                        "\\cdot", latex_number) +
            (k + 1 < model.nrecords() ? " \\\\\n" : "\n");
  }
  return text + "\\end{aligned}\n";
}

}  // namespace gepfit
