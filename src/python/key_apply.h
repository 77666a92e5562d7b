#ifndef GEPFIT_PYTHON_KEY_APPLY_H_
#define GEPFIT_PYTHON_KEY_APPLY_H_

#include <string>
#include <string_view>
#include <vector>

#include "data/dataset.h"
#include "keyfile/key_file_reader.h"

namespace gepfit {

// A key file's bytes read back as gepkey reads a file: the records, and
// the final model that the run summary names as the last record. Throws
// std::invalid_argument with the reader's message.
key_file read_key_bytes(std::string_view bytes);

// The names of the key file's inputs: the data's header as the run
// summary keeps it, else their letters.
std::vector<std::string> key_input_names(const key_file& key);

// Whether the key file holds a model to predict with.
bool key_has_model(const key_file& key);

// The final model of `key` on the rows of `inputs` (its input columns),
// every appended variable computed as the run computed it: the column
// gepkey predict prints.
std::vector<double> apply_key(const key_file& key, dataset inputs);

}  // namespace gepfit

#endif  // GEPFIT_PYTHON_KEY_APPLY_H_
