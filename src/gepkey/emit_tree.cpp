#include "gepkey/emit_tree.h"

#include <algorithm>

#include "expr/limits.h"
#include "expr/linear_model.h"

namespace gepfit {
namespace {

struct emitted {
  std::string text;
  int nesting = 0;  // function calls below and including the top one
};

class tree_emitter {
 public:
  tree_emitter(const code_language& language, const terminal_text& terminal)
      : language_(language), terminal_(terminal) {}

  emitted emit(const etnode* node) const {
    if (node == nullptr) return {language_.zero, 0};
    if (node->kind == k_terminal) return {terminal_(*node), 0};
    const emitted a = emit(node->left.get());
    const emitted b = emit(node->right.get());
    emitted result{language_.apply(operation_of(node->symbol), a.text, b.text),
                   1 + std::max(a.nesting, b.nesting)};
    if (language_.hoist && result.nesting >= language_.max_nesting) {
      return {language_.hoist(result.text), 0};
    }
    return result;
  }

 private:
  const code_language& language_;
  const terminal_text& terminal_;
};

}  // namespace

std::string emit_tree(const etnode* tree,
                      const code_language& language,
                      const terminal_text& terminal) {
  return tree_emitter(language, terminal).emit(tree).text;
}

std::string emit_record(const key_model& model,
                        int k,
                        const code_language& language) {
  const et_ptr tree = decode_record(model, k);
  return emit_tree(tree.get(), language, [&](const etnode& terminal) {
    const int index = variable_index(model, k, terminal.symbol);
    if (index == model.initial_nvars() + k) return language.zero;
    return language.variable(index);
  });
}

std::string emit_gene(const etnode* tree, const code_language& language) {
  return emit_tree(tree, language, [&](const etnode& terminal) {
    if (terminal.symbol == k_constant_symbol) {
      return language.constant(terminal.value);
    }
    return language.variable(terminal_index(terminal.symbol));
  });
}

std::string write_form(const function_form& form,
                       const std::string& a,
                       const std::string& b) {
  if (form.between == nullptr) return form.before + a + form.after;
  return form.before + a + form.between + b + form.after;
}

std::string used_helpers(std::span<const function_form> forms,
                         const std::set<operation>& used,
                         const std::string& before,
                         const std::string& after) {
  std::string text;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (forms[i].helper != nullptr && used.count(k_function_symbols[i].op)) {
      text += before + forms[i].helper + after;
    }
  }
  return text;
}

std::string double_literal(double value) {
  const std::string text = exact_text(value);
  return text.find_first_of(".e") == std::string::npos ? text + ".0" : text;
}

}  // namespace gepfit
