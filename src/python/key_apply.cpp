/*
 * Reads a key file's bytes and applies its model to new inputs. read_key_bytes decodes the key
 * and, when the summary is a target pass or screening, adds the summary's model to the records.
 * key_input_names and key_has_model read the decoded key. apply_key checks the inputs against it,
 * appends the model's columns to its own copy of the data and returns the last of them.
 */
#include "python/key_apply.h"

#include <stdexcept>

#include "expr/input_name.h"
#include "model/append_variable.h"

namespace gepfit {

key_file read_key_bytes(std::string_view bytes) {
  key_file_result read = decode_keyfile(bytes, nullptr, nullptr);
  if (!read.key) throw std::invalid_argument("not a key file: " + read.error);
  key_file key = std::move(*read.key);
  if (key.summary && (key.summary->model_kind == final_model::target_pass ||
                      key.summary->model_kind == final_model::screening)) {
    // The final model then sits among the records, so apply_records replays it with the passes.
    key.records.push_back(key.summary->model);
  }
  return key;
}

std::vector<std::string> key_input_names(const key_file& key) {
  std::vector<std::string> names;
  // names[0] is the target, so the summary's names serve only when they number more than the
  // inputs: with two inputs, {y, a, b} gives {a, b}; otherwise each input takes input_name(k).
  const bool named =
      key.summary &&
      static_cast<int>(key.summary->names.size()) > key.initial_nvars;
  for (int k = 0; k < key.initial_nvars; ++k) {
    names.push_back(named ? key.summary->names[1 + k] : input_name(k));
  }
  return names;
}

bool key_has_model(const key_file& key) {
  return (key.summary && key.summary->extended) || !key.records.empty();
}

std::vector<double> apply_key(const key_file& key, dataset inputs) {
  if (!key_has_model(key)) {
    throw std::invalid_argument("the key file holds no model");
  }
  if (inputs.nvars != key.initial_nvars) {
    throw std::invalid_argument(
        "the model takes " + std::to_string(key.initial_nvars) +
        " inputs, the data has " + std::to_string(inputs.nvars));
  }
  if (key.summary && key.summary->extended) {
    append_linear_model(inputs, *key.summary->extended, key.initial_nvars,
                        key.functions1.c_str(), key.functions2.c_str());
  } else {
    apply_records(inputs, key.records, key.functions1.c_str(),
                  key.functions2.c_str());
  }
  // The data is taken by value, so the last column, the model's output, is moved out of this copy.
  return std::move(inputs.columns.back());
}

}  // namespace gepfit
