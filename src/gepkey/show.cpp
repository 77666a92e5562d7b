#include "gepkey/show.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

#include "expr/input_name.h"
#include "expr/render.h"
#include "gepkey/messages.h"
#include "simplify/compact_formula.h"
#include "model/target_function.h"
#include "units/unit_analysis.h"

namespace gepfit {
namespace {

// The final model is written out only up to this many symbols: past it
// the text is no help to a reader, and every symbol of it is one level of
// recursion deep at most.
constexpr std::uint64_t k_max_written_symbols = 20000;

// The shortest text that reads back as `value`, so that a coefficient is
// shown in full.
std::string full_number(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// The same with its sign always written.
std::string signed_number(double value) {
  const std::string text = full_number(value);
  return text.starts_with('-') ? text : "+" + text;
}

// Writes the formulas of a model's records, naming every variable by
// `names` (model_variable_names, as the console writes them).
class formula_writer {
 public:
  formula_writer(const key_model& model, std::vector<std::string> names)
      : model_(model), names_(std::move(names)) {
    for (int k = 0; k < model.nrecords(); ++k) {
      trees_.push_back(decode_record(model, k));
      sizes_.push_back(tree_size(trees_[k].get(), k));
    }
  }

  // Record k's formula over the variables before it.
  void write(std::FILE* out, int k) const {
    std::string text;
    write_tree(text, k, false);
    std::fputs(text.c_str(), out);
  }

  // Record k's formula with every appended variable replaced by its own
  // scaled formula, down to the inputs.
  void write_substituted(std::FILE* out, int k) const {
    std::string text;
    write_tree(text, k, true);
    std::fputs(text.c_str(), out);
  }

  // At least the number of symbols write_substituted writes for record
  // k's tree, each name counted as one; saturates.
  std::uint64_t substituted_size(int k) const { return sizes_[k]; }

 private:
  void write_tree(std::string& out, int k, bool substitute) const {
    append_et_text(out, trees_[k].get(), model_.functions1.c_str(),
                   model_.functions2.c_str(), [&](std::string& s, char symbol) {
                     write_variable(s, k, variable_index(model_, k, symbol),
                                    substitute);
                   });
  }

  // Writes what terminal `index` of record k stands for; -1 is a symbol
  // of no variable, which a checked key file does not hold.
  void write_variable(std::string& out,
                      int k,
                      int index,
                      bool substitute) const {
    const int own = model_.initial_nvars() + k;
    if (index < 0) {
      out += "0";  // no variable: the evaluator reads 0.0
    } else if (index < model_.initial_nvars()) {
      out += names_[index];
    } else if (index == own) {
      out += "0";  // its own place holds 0.0 while computed
    } else if (!substitute) {
      out += names_[index];
    } else {
      const int record = index - model_.initial_nvars();
      const scaled_gene& key = model_.key.records[record];
      out += "(" + full_number(key.slope) + "*";
      write_tree(out, record, true);
      out += signed_number(key.intercept) + ")";
    }
  }

  // Sizes of the earlier records are known when record k's is counted.
  std::uint64_t tree_size(const etnode* node, int k) const {
    if (node == nullptr) return 0;
    if (node->kind == k_terminal) {
      const int record =
          variable_index(model_, k, node->symbol) - model_.initial_nvars();
      return record >= 0 && record < k ? sizes_[record] : 1;
    }
    const std::uint64_t left = tree_size(node->left.get(), k);
    const std::uint64_t right = tree_size(node->right.get(), k);
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    return left > most - 1 - right ? most : 1 + left + right;
  }

  const key_model& model_;
  std::vector<std::string> names_;
  std::vector<et_ptr> trees_;
  std::vector<std::uint64_t> sizes_;
};

const char* plural(int count) { return count == 1 ? "" : "s"; }

// How the run ended, as its summary records it.
const char* end_text(run_end end) {
  switch (end) {
    case run_end::target_reached:
      return "a pass beat the R-square target";
    case run_end::cannot_do_better:
      return "a pass could not do better than the one before";
    case run_end::iteration_limit:
      return "the last pass reached its iteration limit";
    case run_end::interrupted:
      return "the run was interrupted";
    case run_end::variable_limit:
      return "there was no room for another variable";
    case run_end::screening:
      return "one input alone met the R-square target";
    case run_end::stagnated:
      return "the search stopped: no better model for many generations";
    case run_end::time_limit:
      return "the search used the time it was given";
  }
  return "";
}

// The units the data file's header gave, and what they say of the law.
void print_units(const run_summary& summary, int nvars, std::FILE* out) {
  const std::string target = console_name(summary.names[0]);
  std::vector<std::string> inputs;
  for (int k = 1; k <= nvars; ++k) {
    inputs.push_back(console_name(summary.names[k]));
  }
  const unit_analysis analysis = analyse_units(summary.units, nvars, 0);
  std::fprintf(out, "Units: %s\n",
               units_text(summary.units, target, inputs).c_str());
  std::fprintf(out, "Dimensional analysis: %s\n",
               analysis_text(analysis, target, inputs).c_str());
}

void print_inputs(const key_model& model,
                  const std::vector<std::string>& names,
                  std::FILE* out) {
  std::fprintf(
      out, "Key file %s: %d input variable%s, %d appended variable%s.\n",
      model.path.c_str(), model.initial_nvars(), plural(model.initial_nvars()),
      model.appended, plural(model.appended));
  if (const std::optional<run_summary>& summary = model.key.summary) {
    std::fprintf(out, "Written by gepfit %s; %s.\n", summary->version.c_str(),
                 end_text(summary->end));
    if (!summary->search.empty()) {
      std::fprintf(out, "Search options: %s\n", summary->search.c_str());
    }
  }
  std::fprintf(out, "Inputs:");
  for (int k = 0; k < model.initial_nvars(); ++k) {
    std::fprintf(out, " %s", names[k].c_str());
  }
  std::fprintf(out, "\n");
  if (model.key.summary && !model.key.summary->units.empty()) {
    print_units(*model.key.summary, model.initial_nvars(), out);
  }
}

void print_record(const key_model& model,
                  const std::vector<std::string>& names,
                  const formula_writer& writer,
                  int k,
                  std::FILE* out) {
  const scaled_gene& key = model.key.records[k];
  if (k == model.appended) {
    std::fprintf(out, "%s, not appended:\n",
                 model.appended == 0 &&
                         model.key.summary->model_kind == final_model::screening
                     ? "The input that met the target alone"
                     : "The pass that beat the target");
  }
  std::fprintf(out, "%s = %s * ", names[model.initial_nvars() + k].c_str(),
               full_number(key.slope).c_str());
  writer.write(out, k);
  std::fprintf(out, " + (%s)\t R-square = %.6f\n",
               full_number(key.intercept).c_str(), key.rsquare);
}

void print_final_model(const key_model& model,
                       const std::vector<std::string>& names,
                       const formula_writer& writer,
                       std::FILE* out) {
  const int last = model.nrecords() - 1;
  const std::uint64_t size = writer.substituted_size(last);
  if (size > k_max_written_symbols) {
    std::fprintf(out,
                 "Final model over the inputs: too large to write out (%llu "
                 "symbols); the variables above define it.\n",
                 static_cast<unsigned long long>(size));
    return;
  }
  const scaled_gene& key = model.key.records[last];
  std::fprintf(out, "Final model over the inputs:\n%s = %s * ",
               names[model.nvars() - 1].c_str(),
               full_number(key.slope).c_str());
  writer.write_substituted(out, last);
  std::fprintf(out, " + (%s)\n", full_number(key.intercept).c_str());
}

// The model of an extended search, every constant and coefficient in full:
// its compact formula, the law a person reads, then the formula exactly
// as it was scored, which predict and every export compute.
void print_extended_model(const key_model& model,
                          const std::vector<std::string>& names,
                          std::FILE* out) {
  const linear_model& extended = *model.extended();
  const auto name = [&](int k) { return names[k]; };
  const std::string compact =
      compact_formula(extended, model.initial_nvars(), model.functions1.c_str(),
                      model.functions2.c_str(), name);
  const std::string formula =
      model_formula(extended, model.initial_nvars(), model.functions1.c_str(),
                    model.functions2.c_str(), name);
  const int genes = static_cast<int>(extended.genes.size());
  const std::string& target = names[model.final_variable()];
  std::fprintf(out,
               "Final model over the inputs, %d gene%s combined linearly:\n"
               "%s = %s\t R-square = %.6f\n"
               "As scored: %s = %s\n",
               genes, plural(genes), target.c_str(), compact.c_str(),
               extended.rsquare, target.c_str(), formula.c_str());
  const run_summary& summary = *model.key.summary;
  if (summary.found_as) {
    const std::string of =
        summary.names.empty() ? std::string("y") : summary.names[0];
    std::fprintf(out, "Found as a law of %s.\n",
                 target_function_text(*summary.found_as, of, name).c_str());
  }
  if (summary.validation_rows > 0) {
    std::fprintf(out,
                 "Chosen by its R-square of %.6f on %d rows left out of the "
                 "search, then fitted on all rows.\n",
                 summary.validation_rsquare, summary.validation_rows);
  }
}

}  // namespace

int run_show(const show_options& options, std::FILE* out, std::FILE* err) {
  const std::optional<key_model> model = load_key_model(options.key, err);
  if (!model) return k_gepkey_failure;
  const std::optional<std::vector<std::string>> inputs =
      model_input_names(options.names, *model, err);
  if (!inputs) return k_gepkey_failure;
  std::vector<std::string> names = model_variable_names(*model, *inputs);
  for (std::string& name : names) name = console_name(name);
  print_inputs(*model, names, out);
  if (model->extended() != nullptr) {
    print_extended_model(*model, names, out);
    return k_gepkey_success;
  }
  if (model->nrecords() == 0) {
    std::fprintf(out, "No variable was appended: the file holds no model.\n");
    return k_gepkey_success;
  }
  const formula_writer writer(*model, names);
  for (int k = 0; k < model->nrecords(); ++k) {
    print_record(*model, names, writer, k, out);
  }
  print_final_model(*model, names, writer, out);
  return k_gepkey_success;
}

}  // namespace gepfit
