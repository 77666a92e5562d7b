// Any bytes as a key file: read back, every accepted record and the run
// summary's final model decode, evaluate and print, the model of an
// extended search too.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "expr/eval.h"
#include "expr/karva.h"
#include "expr/limits.h"
#include "expr/render.h"
#include "fuzz/fuzz_support.h"
#include "keyfile/key_file_reader.h"
#include "model/linear_model.h"

namespace {

using namespace gepfit;

// The reader promises that what it accepts decodes over `terminals`.
void use(const scaled_gene& record,
         const std::string& terminals,
         const key_file& key) {
  const std::vector<double> row(k_max_variables, 1.5);
  const et_ptr tree =
      build_et(record.gene.data(), record.length, terminals.c_str(),
               key.functions1.c_str(), key.functions2.c_str(), nullptr);
  if (!tree) __builtin_trap();
  eval_etnode(tree.get(), terminals.c_str(), row.data());
  et_text(tree.get(), terminals.c_str(), key.functions1.c_str(),
          key.functions2.c_str());
}

// The reader promises that an extended model's genes decode over the
// inputs and its coefficients match them.
void use(const linear_model& model, const key_file& key) {
  const std::vector<double> row(k_max_variables, 1.5);
  const std::vector<et_ptr> trees = build_model_trees(
      model, model_classes(key.initial_nvars, key.functions1.c_str(),
                           key.functions2.c_str()));
  if (trees.size() != model.genes.size() ||
      model.coefficients.size() != model.genes.size() + 1) {
    __builtin_trap();
  }
  const std::string terminals = make_terminals(key.initial_nvars);
  eval_linear_model(model, trees, terminals.c_str(), row.data());
  model_formula(model, key.initial_nvars, key.functions1.c_str(),
                key.functions2.c_str(),
                [](int k) { return std::string(1, terminal_letter(k)); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // No sets given: those of the summary when there is one.
  const key_file_result result = decode_keyfile(bytes, nullptr, nullptr);
  if (!result.key) {
    if (result.error.empty()) __builtin_trap();
    return 0;
  }
  const key_file& key = *result.key;
  const int nrecords = static_cast<int>(key.records.size());
  for (int k = 0; k < nrecords; ++k) {
    use(key.records[k], make_terminals(key.initial_nvars + k + 1), key);
  }
  if (key.summary && (key.summary->model_kind == final_model::target_pass ||
                      key.summary->model_kind == final_model::screening)) {
    const bool screening = key.summary->model_kind == final_model::screening;
    use(key.summary->model,
        make_terminals(key.initial_nvars + (screening ? 0 : nrecords)), key);
  }
  if (key.summary && key.summary->extended) use(*key.summary->extended, key);
  return 0;
}
