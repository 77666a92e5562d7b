/*
 * Turns a fitted linear model into one compact form, gene by gene, and writes it as text. When the
 * model is too large or a gene fails to decode, it falls back to the model's plain formula.
 */
#include "simplify/compact_formula.h"

#include "simplify/compact_build.h"
#include "simplify/compact_text.h"

namespace gepfit {

std::optional<linear_form> compact_model(const linear_model& model,
                                         const symbol_classes& classes) {
  // Index 0 holds the intercept, followed by one coefficient per gene; any other count gives
  // nothing.
  if (model.coefficients.size() != model.genes.size() + 1) return {};
  linear_form sum = constant_form(model.coefficients[0]);
  for (std::size_t i = 0; i < model.genes.size(); ++i) {
    const et_ptr tree = build_constant_et(model.genes[i], classes);
    if (tree == nullptr) return {};
    const double c = model.coefficients[i + 1];
    if (c != 0.0) sum = add(sum, scale(compact_tree(tree.get()), c));
  }
  // The intercept stands last, as a regression's does; without one, a
  // gene's constant stands where the gene adds it.
  if (model.coefficients[0] != 0.0) sum.constant_at = sum.terms.size();
  return sum;
}

std::string compact_formula(const linear_model& model,
                            int nvars,
                            const char* functions1,
                            const char* functions2,
                            const std::function<std::string(int)>& name) {
  // The size limit is checked before any tree is built; a model over it, or one that compact_model
  // rejects, gets model_formula's text.
  if (model_size(model) <= k_max_compact_symbols) {
    const std::optional<linear_form> form =
        compact_model(model, model_classes(nvars, functions1, functions2));
    if (form) return compact_text(*form, name);
  }
  return model_formula(model, nvars, functions1, functions2, name);
}

}  // namespace gepfit
