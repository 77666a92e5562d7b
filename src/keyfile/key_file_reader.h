#ifndef GEPFIT_KEYFILE_KEY_FILE_READER_H_
#define GEPFIT_KEYFILE_KEY_FILE_READER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expr/limits.h"
#include "keyfile/key_format.h"
#include "keyfile/run_summary.h"
#include "model/scaled_gene.h"

namespace gepfit {

// The longest gene text read back: that of a gene of the longest head a
// run takes.
constexpr int k_key_max_head_length = k_max_head;
constexpr int k_key_max_gene_length = k_max_gene_length;

// The longest key file: a header and, for a run that starts from a single
// input and appends every other variable, that many records of the
// longest gene text, then a run summary of at most 1 MiB. Nothing past it
// is read.
constexpr int k_key_max_records = k_max_variables - 1;
constexpr std::size_t k_key_max_summary_size = 1 << 20;
constexpr std::size_t k_key_max_file_size =
    k_key_header_size +
    k_key_max_records * (k_key_record_fixed_size + k_key_max_gene_length) +
    k_key_max_summary_size;

// What a key file holds: record k defines the variable 'a' +
// initial_nvars + k over the variables before it. The run summary after
// the records is there when the program that wrote the file added one
// and it is whole.
struct key_file {
  std::int32_t initial_nvars = 0;
  std::vector<scaled_gene> records;
  std::optional<run_summary> summary;
  std::string summary_problem;  // why a summary that is there was not read
  std::string functions1;       // the sets the gene texts were read with
  std::string functions2;
};

// Either the contents of a key file or, when its bytes are not one, a
// message saying what is wrong (and where) in lower case, without the
// file's name. Exactly one of the two is present.
struct key_file_result {
  std::optional<key_file> key;
  std::string error;
};

// Reads the bytes of a key file, refusing more than k_key_max_file_size
// of them. Besides the layout it checks that every gene text decodes, as
// the run decoded it when it appended the variable: over the letters of
// the variables before it and its own, with the function sets
// `functions1` and `functions2` (NUL-terminated). A null set is the one the
// file's summary names, or the default set when there is none. A summary
// after the records that is damaged leaves the records usable and says why
// in summary_problem. A checked text never makes build_et fail, and
// neither does the summary's final model; the model of an extended search
// stands only in a file without records, and build_model_trees decodes it
// under model_classes(initial_nvars, functions1, functions2).
key_file_result decode_keyfile(std::string_view bytes,
                               const char* functions1,
                               const char* functions2);

// decode_keyfile on the file at `path`, of which it reads one byte past
// k_key_max_file_size at most, so an endless input (/dev/zero, say) is
// refused at once. Every message starts with the path, and a file that
// cannot be read is reported the same way.
key_file_result read_keyfile(const std::string& path,
                             const char* functions1,
                             const char* functions2);

}  // namespace gepfit

#endif  // GEPFIT_KEYFILE_KEY_FILE_READER_H_
