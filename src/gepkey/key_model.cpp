#include "gepkey/key_model.h"

#include "expr/karva.h"
#include "expr/limits.h"
#include "gepkey/messages.h"

namespace gepfit {

std::optional<key_model> load_key_model(const key_source& source,
                                        std::FILE* err) {
  const auto set = [](const std::optional<std::string>& symbols) {
    return symbols ? symbols->c_str() : nullptr;
  };
  key_file_result read = read_keyfile(source.path, set(source.functions1),
                                      set(source.functions2));
  if (!read.key) {
    print_error(err, read.error);
    return std::nullopt;
  }
  if (!read.key->summary_problem.empty()) {
    print_error(err, "warning: " + source.path +
                         ": the run summary after the records is not used: " +
                         read.key->summary_problem);
  }
  std::string functions1 = read.key->functions1;
  std::string functions2 = read.key->functions2;
  return key_model{source.path, std::move(*read.key), std::move(functions1),
                   std::move(functions2)};
}

std::string record_terminals(const key_model& model, int k) {
  return make_terminals(model.initial_nvars() + k + 1);
}

et_ptr decode_record(const key_model& model, int k) {
  const key_record& record = model.key.records[k];
  return build_et(record.gene.data(), record.length,
                  record_terminals(model, k).c_str(), model.functions1.c_str(),
                  model.functions2.c_str(), nullptr);
}

int variable_index(const key_model& model, int k, char symbol) {
  return static_cast<int>(record_terminals(model, k).find(symbol));
}

std::string variable_letter(int k) {
  return printable_symbol(terminal_letter(k));
}

}  // namespace gepfit
