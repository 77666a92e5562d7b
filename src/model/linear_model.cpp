/*
 * Decodes, evaluates and writes linear models of genes. Each gene's Karva symbols become an
 * expression tree whose constant nodes are filled in level order, and karva_gene turns a tree back
 * into that form. model_classes gives the terminal set the decoding needs, and build_model_trees
 * decodes every gene or returns nothing. A model's value is the intercept plus each coefficient
 * times its tree's value, and model_formula writes the same sum as text through write_formula with
 * a gene_formula style.
 */
#include "model/linear_model.h"

#include <cmath>
#include <vector>

#include "expr/eval.h"
#include "expr/karva.h"
#include "expr/limits.h"
#include "expr/symbol_table.h"
#include "model/render_formula.h"

namespace gepfit {

et_ptr build_constant_et(const constant_gene& gene,
                         const symbol_classes& classes) {
  const int length = static_cast<int>(gene.symbols.size());
  int used = 0;
  // `used` receives the number of symbols the tree consumed. A gene with symbols left past its
  // tree is rejected, as is one whose constant count differs from its stored values, so
  // next_constant below never runs past constants.
  et_ptr root = build_et(gene.symbols.data(), length, classes, &used, nullptr);
  if (root == nullptr || used != length) return nullptr;
  if (count_constants(gene.symbols.data(), length) !=
      static_cast<int>(gene.constants.size()))
    return nullptr;
  // Level by level, left to right, is the order the symbols were read in.
  std::vector<etnode*> level{root.get()};
  std::size_t next_constant = 0;
  // `level` grows while it is walked, serving as a breadth-first queue. Indexing rather than an
  // iterator keeps the loop valid when push_back reallocates.
  for (std::size_t i = 0; i < level.size(); ++i) {
    etnode* node = level[i];
    if (node->kind == k_terminal && node->symbol == k_constant_symbol) {
      node->value = gene.constants[next_constant++];
    }
    if (node->left) level.push_back(node->left.get());
    if (node->right) level.push_back(node->right.get());
  }
  return root;
}

constant_gene karva_gene(const etnode* root) {
  constant_gene gene;
  std::vector<const etnode*> level{root};
  for (std::size_t i = 0; i < level.size(); ++i) {
    const etnode* node = level[i];
    // Symbols and constants are collected in the same breadth-first order that build_constant_et
    // reads, so decoding the result rebuilds this tree.
    gene.symbols += node->symbol;
    if (node->kind == k_terminal && node->symbol == k_constant_symbol) {
      gene.constants.push_back(node->value);
    }
    if (node->left) level.push_back(node->left.get());
    if (node->right) level.push_back(node->right.get());
  }
  return gene;
}

symbol_classes model_classes(int nvars,
                             const char* functions1,
                             const char* functions2) {
  // The constant symbol comes after the nvars variable terminals.
  const std::string terminals = make_terminals(nvars) + k_constant_symbol;
  return symbol_classes(terminals.c_str(), functions1, functions2);
}

std::vector<et_ptr> build_model_trees(const linear_model& model,
                                      const symbol_classes& classes) {
  std::vector<et_ptr> trees;
  for (const constant_gene& gene : model.genes) {
    et_ptr tree = build_constant_et(gene, classes);
    // One undecodable gene empties the whole result, so callers detect failure by comparing the
    // size with model.genes.
    if (tree == nullptr) return {};
    trees.push_back(std::move(tree));
  }
  return trees;
}

double eval_linear_model(const linear_model& model,
                         const std::vector<et_ptr>& trees,
                         const char* terminals,
                         const double* row) {
  // Needs trees.size() + 1 coefficients, summed left to right. For example, c = {1, 2, 3} with
  // gene values 4 and 5 gives 1 + 8 + 15 = 24.
  double y = model.coefficients[0];
  for (std::size_t i = 0; i < trees.size(); ++i) {
    y = y +
        model.coefficients[i + 1] * eval_etnode(trees[i].get(), terminals, row);
  }
  return y;
}

int model_size(const linear_model& model) {
  int size = 0;
  for (const constant_gene& gene : model.genes) {
    size += static_cast<int>(gene.symbols.size());
  }
  return size;
}

namespace {

// A number as a term of a formula: negative ones in parentheses.
std::string number_term(double value) {
  const std::string text = exact_text(value);
  // Because of signbit, -0.0 also gets parentheses; a NaN never does, whatever its sign bit.
  return std::signbit(value) && !std::isnan(value) ? "(" + text + ")" : text;
}

// The formula of a gene's tree: a two-operand node as its symbol between
// its parenthesised operands, a one-operand node as its function's name
// (none for a symbol without one) before its parenthesised operand, a
// terminal as its constant or its variable's name.
class gene_formula : public formula_style {
 public:
  explicit gene_formula(const std::function<std::string(int)>& name)
      : name_(name) {}

  std::string missing() const override { return ""; }

  void terminal(const etnode& node, bool, std::string& out) const override {
    out += node.symbol == k_constant_symbol
               ? number_term(node.value)
               : name_(terminal_index(node.symbol));
  }

  node_form form(const etnode& node) const override {
    if (node.kind == k_two_operand) {
      // For a node '+' over a and b this writes "(a+b)".
      return {"(", std::string(1, node.symbol), ")"};
    }
    const char* function = one_operand_name(node.symbol);
    node_form one{std::string(function != nullptr ? function : "") + "(", "",
                  ")"};
    // write_formula walks the right subtree but cuts its text.
    one.two_operands = false;
    return one;
  }

 private:
  // Holds a reference, so the function passed in must outlive the style; model_formula's parameter
  // does.
  const std::function<std::string(int)>& name_;
};

}  // namespace

std::string model_formula(const linear_model& model,
                          int nvars,
                          const char* functions1,
                          const char* functions2,
                          const std::function<std::string(int)>& name) {
  const symbol_classes classes = model_classes(nvars, functions1, functions2);
  const gene_formula style(name);
  // The intercept is written without parentheses, then " + coefficient*gene" for each gene.
  std::string text = exact_text(model.coefficients[0]);
  for (std::size_t i = 0; i < model.genes.size(); ++i) {
    // May be null when a gene does not decode; write_formula then writes missing(), which is empty
    // here.
    const et_ptr tree = build_constant_et(model.genes[i], classes);
    text += " + ";
    text += number_term(model.coefficients[i + 1]);
    text += '*';
    write_formula(tree.get(), style, text);
  }
  return text;
}

}  // namespace gepfit
