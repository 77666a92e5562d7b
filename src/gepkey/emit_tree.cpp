/*
 * Adapts a code_language to the formula_style interface, so that write_formula can walk an
 * expression tree and write it in that language. emit_record and emit_gene differ only in how a
 * terminal is written: a record's variable, or a gene's input or constant. The remaining functions
 * turn doubles into literals, giving NaN and infinity the language's own spelling and making sure
 * a finite value reads back as a double.
 */
#include "gepkey/emit_tree.h"

#include <algorithm>
#include <cmath>

#include "expr/limits.h"
#include "model/linear_model.h"
#include "model/render_formula.h"

namespace gepfit {
namespace {

// A language as the formula walk sees it.
class language_style : public formula_style {
 public:
  language_style(const code_language& language, const terminal_text& terminal)
      : language_(language), terminal_(terminal) {}

  // A missing operand is written as the language's zero.
  std::string missing() const override { return language_.zero; }

  void terminal(const etnode& node,
                bool bare,
                std::string& out) const override {
    const std::string text = terminal_(node);
    // `bare` is set when the enclosing form's own delimiters already surround the operand, so one
    // outer group is dropped: with "(" and ")", "(-2.5)" gives "-2.5".
    if (bare && is_group(text)) {
      const std::size_t open = language_.group_open.size();
      out.append(text, open, text.size() - open - language_.group_close.size());
    } else {
      out += text;
    }
  }

  // The operation is noted on every visit, the zero operation included, so that its helper can be
  // collected later.
  node_form form(const etnode& node) const override {
    const operation op = operation_of(node.symbol);
    if (language_.note) language_.note(op);
    node_form form;
    if (op == operation::zero) {
      form.replacement = language_.zero.c_str();
      return form;
    }
    // Forms are indexed by the symbol's position in the table. This relies on `forms` following
    // the symbol table's order.
    const function_form& f = language_.forms[position_of(op)];
    form.before = f.before;
    form.two_operands = f.between != nullptr;
    if (form.two_operands) form.between = f.between;
    form.after = f.after;
    form.bare_operands = f.bare_operands;
    // A form whose before and after are exactly the group delimiters is itself just a grouping,
    // such as "(" and ")".
    form.group = !language_.group_open.empty() &&
                 form.before == language_.group_open &&
                 form.after == language_.group_close;
    return form;
  }

  std::string group_open() const override { return language_.group_open; }
  std::string group_close() const override { return language_.group_close; }
  int max_nesting() const override {
    // Nesting is limited only when a hoist function is set. Otherwise this returns 0.
    return language_.hoist ? language_.max_nesting : 0;
  }
  std::string hoist(std::string expression) const override {
    return language_.hoist(expression);
  }

 private:
  // One group with no other inside it: a negative number in parentheses.
  bool is_group(const std::string& text) const {
    const std::string& open = language_.group_open;
    const std::string& close = language_.group_close;
    if (open.empty() || text.size() < open.size() + close.size() ||
        !text.starts_with(open) || !text.ends_with(close)) {
      return false;
    }
    const std::string_view inner = std::string_view(text).substr(
        open.size(), text.size() - open.size() - close.size());
    // "(a)*(b)" both starts and ends with the delimiters, but its inner text "a)*(b" contains
    // them, so it is not one group.
    return inner.find(open) == std::string_view::npos &&
           inner.find(close) == std::string_view::npos;
  }

  const code_language& language_;
  const terminal_text& terminal_;
};

}  // namespace

std::string emit_tree(const etnode* tree,
                      const code_language& language,
                      const terminal_text& terminal) {
  std::string text;
  write_formula(tree, language_style(language, terminal), text);
  return text;
}

std::string emit_record(const key_model& model,
                        int k,
                        const code_language& language) {
  const et_ptr tree = decode_record(model, k);
  return emit_tree(tree.get(), language, [&](const etnode& terminal) {
    const int index = variable_index(model, k, terminal.symbol);
    // The record's own variable is written as zero, because its place holds 0.0 while it is
    // computed. With 3 inputs and k = 1, that is index 4.
    if (index == model.initial_nvars() + k) return language.zero;
    return language.variable(index);
  });
}

std::string emit_gene(const etnode* tree, const code_language& language) {
  return emit_tree(tree, language, [&](const etnode& terminal) {
    // A gene's constant is written through language.constant, and any other terminal through its
    // input index.
    if (terminal.symbol == k_constant_symbol) {
      return language.constant(terminal.value);
    }
    return language.variable(terminal_index(terminal.symbol));
  });
}

std::string used_helpers(std::span<const function_form> forms,
                         const std::set<operation>& used,
                         const std::string& before,
                         const std::string& after) {
  std::string text;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    // A helper is written only when its form has one and its operation was used, in the symbol
    // table's order, so each helper appears once.
    if (forms[i].helper != nullptr && used.count(k_function_symbols[i].op)) {
      text += before + forms[i].helper + after;
    }
  }
  return text;
}

std::string double_literal(double value) {
  const std::string text = exact_text(value);
  // A text with no '.' and no 'e' gets ".0" appended: 3 gives "3.0", while "2.5" and "1e+300" stay
  // as they are.
  return text.find_first_of(".e") == std::string::npos ? text + ".0" : text;
}

std::string number_literal(double value, const special_numbers& language) {
  if (std::isnan(value)) return language.nan;
  if (std::isinf(value)) {
    // -inf is written as "-" followed by the language's infinity.
    return (value > 0 ? "" : "-") + std::string(language.infinity);
  }
  return exact_text(value);
}

std::string double_number_literal(double value,
                                  const special_numbers& language) {
  if (std::isnan(value)) {
    // A NaN keeps its sign bit as a leading "-".
    return (std::signbit(value) ? "-" : "") + std::string(language.nan);
  }
  // A finite value goes through double_literal, so that it reads back as a double.
  return std::isinf(value) ? number_literal(value, language)
                           : double_literal(value);
}

}  // namespace gepfit
