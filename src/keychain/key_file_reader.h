#ifndef GEPFIT_KEYCHAIN_KEY_FILE_READER_H_
#define GEPFIT_KEYCHAIN_KEY_FILE_READER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expr/key_record.h"
#include "expr/limits.h"
#include "keychain/key_format.h"

namespace gepfit {


// The longest gene text read back. gepfit itself sets no upper bound on
// the head length, but decoding, evaluating and printing recurse once per
// tree level, so a text is held to genes of head length up to 4096.
constexpr int k_key_max_head_length = 4096;
constexpr int k_key_max_gene_length = 2 * k_key_max_head_length + 1;

// The longest key file: a header and, for a run that starts from a single
// input and appends every other variable, that many records of the
// longest gene text. Nothing past it is read.
constexpr int k_key_max_records = k_max_variables - 1;
constexpr std::size_t k_key_max_file_size =
    k_key_header_size +
    k_key_max_records * (k_key_record_fixed_size + k_key_max_gene_length);

// What a key file holds: record k defines the variable 'a' +
// initial_nvars + k over the variables before it.
struct key_file {
  std::int32_t initial_nvars = 0;
  std::vector<key_record> records;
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
// `functions1` and `functions2` (NUL-terminated), which the file does not
// record. A checked text never makes build_et fail.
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

#endif  // GEPFIT_KEYCHAIN_KEY_FILE_READER_H_
