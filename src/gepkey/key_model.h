#ifndef GEPFIT_GEPKEY_KEY_MODEL_H_
#define GEPFIT_GEPKEY_KEY_MODEL_H_

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "expr/etnode.h"
#include "gepkey/input_names.h"
#include "keyfile/key_file_reader.h"
#include "model/linear_model.h"

namespace gepfit {

// Where a command finds its model: the key file and, when given, the
// function sets of the run that wrote it; without them the sets are those
// the file's run summary records, else the defaults.
struct key_source {
  std::string path;
  std::optional<std::string> functions1;
  std::optional<std::string> functions2;
};

// A key file read back with the function sets it decodes under. Its model
// is a chain of records, each a variable over the ones before it, and the
// last record is the final model. When the file's run summary names a
// final model that is no appended variable (the pass that beat the target,
// or one input alone at screening), that model is the chain's last record.
// The model of an extended search is no chain: the file holds no records,
// and the summary holds the model.
struct key_model {
  std::string path;
  key_file key;
  std::string functions1;
  std::string functions2;
  int appended = 0;  // the records of the file: the appended variables

  int initial_nvars() const { return key.initial_nvars; }
  int nrecords() const { return static_cast<int>(key.records.size()); }
  // Every variable: the inputs, then one per record.
  int nvars() const { return initial_nvars() + nrecords(); }
  // The final model is a record of its own after the appended variables.
  bool final_beyond_appended() const { return nrecords() > appended; }
  // The model of an extended search, or null when the file holds a chain.
  const linear_model* extended() const {
    return key.summary && key.summary->extended ? &*key.summary->extended
                                                : nullptr;
  }
  // The index of the variable the final model computes: the last record's,
  // or for an extended model the first past the inputs.
  int final_variable() const {
    return extended() != nullptr ? initial_nvars() : nvars() - 1;
  }
  // There is a final model to show, predict with or export.
  bool has_model() const { return extended() != nullptr || nrecords() > 0; }
};

// Reads the key file; prints what is wrong with it on `err` and returns
// nothing when it is not a key file. A damaged run summary is reported on
// `err` as a warning, and the records are used alone.
std::optional<key_model> load_key_model(const key_source& source,
                                        std::FILE* err);

// The names of the model's inputs: from `source` when it names any, else
// the data file's header as the run summary keeps it, else the letters.
std::optional<std::vector<std::string>> model_input_names(
    const name_source& source, const key_model& model, std::FILE* err);

// The terminal set under which record k was decoded when the run appended
// its variable: the letters of the variables before it and its own.
std::string record_terminals(const key_model& model, int k);

// Record k's gene text decoded as the run decoded it. Never null for a
// model that load_key_model accepted.
et_ptr decode_record(const key_model& model, int k);

// The index of the variable that terminal `symbol` of record k reads; the
// record's own index stands for the 0.0 its new place holds while it is
// computed.
int variable_index(const key_model& model, int k, char symbol);

// The genes' trees of the extended model over the inputs, as the run
// decoded them. One per gene for a model that load_key_model accepted.
std::vector<et_ptr> extended_trees(const key_model& model);

// The name of variable k without a header: its letter up to z, then x27,
// x28, ... (input_name).
std::string variable_letter(int k);

// The names of every variable of the model, up to its final one: the
// inputs named by `inputs`, then each appended variable and the final
// model by its letter, numbered where an input has that name
// (variable_names), so that no name stands for two variables.
std::vector<std::string> model_variable_names(
    const key_model& model, const std::vector<std::string>& inputs);

}  // namespace gepfit

#endif  // GEPFIT_GEPKEY_KEY_MODEL_H_
