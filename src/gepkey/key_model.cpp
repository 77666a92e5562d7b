/*
 * Reads a key file into a key_model and derives from it the input names, terminal sets and decoded
 * trees that the gepkey commands use. load_key_model has to come first: it settles the function
 * sets and records how many records the file appended. It may also push the summary's final model
 * as one more record, which nrecords, nvars and final_variable then count. The other functions
 * only read that model and index its records.
 */
#include "gepkey/key_model.h"

#include <algorithm>

#include "expr/input_name.h"
#include "expr/karva.h"
#include "expr/limits.h"
#include "gepkey/messages.h"

namespace gepfit {

std::optional<key_model> load_key_model(const key_source& source,
                                        std::FILE* err) {
  // An absent function set becomes a null pointer for read_keyfile.
  const auto set = [](const std::optional<std::string>& symbols) {
    return symbols ? symbols->c_str() : nullptr;
  };
  key_file_result read =
      read_keyfile(source.path, set(source.functions1), set(source.functions2));
  if (!read.key) {
    print_error(err, read.error);
    return std::nullopt;
  }
  if (!read.key->summary_problem.empty()) {
    print_error(err, "warning: " + source.path +
                         ": the run summary after the records is not used: " +
                         read.key->summary_problem);
  }
  key_model model{source.path, std::move(*read.key), "", "", 0};
  // The sets are copied from the key that read_keyfile returned, not from the source's optional
  // strings, so an absent option still yields the sets the file was decoded under.
  model.functions1 = model.key.functions1;
  model.functions2 = model.key.functions2;
  // appended is taken before the summary's model may be pushed, so the two can be told apart: 3
  // records read and a target_pass summary give appended 3 and nrecords 4.
  model.appended = model.nrecords();
  const std::optional<run_summary>& summary = model.key.summary;
  if (summary && (summary->model_kind == final_model::target_pass ||
                  summary->model_kind == final_model::screening)) {
    model.key.records.push_back(summary->model);
  }
  return model;
}

std::optional<std::vector<std::string>> model_input_names(
    const name_source& source, const key_model& model, std::FILE* err) {
  const std::optional<run_summary>& summary = model.key.summary;
  const bool asked = !source.names.empty() || !source.header_path.empty();
  // The recorded names are used only when nothing was asked and they hold more than the inputs.
  // names[0] is the target, so entries 1 to initial_nvars are the inputs: with 2 inputs and
  // {y,p,q}, size 3 exceeds 2 and the names are {p,q}.
  if (asked || !summary ||
      static_cast<int>(summary->names.size()) <= model.initial_nvars()) {
    return input_names(source, model.initial_nvars(), err);
  }
  std::vector<std::string> names(
      summary->names.begin() + 1,
      summary->names.begin() + 1 + model.initial_nvars());
  if (std::string wrong = names_error(
          names, model.path + ": the data file's header the run recorded");
      !wrong.empty()) {
    print_error(err, wrong + " (--names gives others)");
    return std::nullopt;
  }
  return names;
}

std::string record_terminals(const key_model& model, int k) {
  // Record k sees initial_nvars + k variables before it plus its own, so its set has initial_nvars
  // + k + 1 symbols.
  return make_terminals(model.initial_nvars() + k + 1);
}

et_ptr decode_record(const key_model& model, int k) {
  const scaled_gene& record = model.key.records[k];
  return build_et(record.gene.data(), record.length,
                  record_terminals(model, k).c_str(), model.functions1.c_str(),
                  model.functions2.c_str(), nullptr);
}

int variable_index(const key_model& model, int k, char symbol) {
  // A symbol outside the set gives npos, which becomes -1 as an int.
  return static_cast<int>(record_terminals(model, k).find(symbol));
}

std::vector<et_ptr> extended_trees(const key_model& model) {
  return build_model_trees(
      *model.extended(),
      model_classes(model.initial_nvars(), model.functions1.c_str(),
                    model.functions2.c_str()));
}

std::string variable_letter(int k) { return input_name(k); }

std::vector<std::string> model_variable_names(
    const key_model& model, const std::vector<std::string>& inputs) {
  // The max covers an extended model with no records: 3 inputs give nvars 3 but final_variable 3,
  // so 4 names are made.
  return variable_names(inputs,
                        std::max(model.nvars(), model.final_variable() + 1));
}

}  // namespace gepfit
