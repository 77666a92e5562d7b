#ifndef GEPFIT_KEYFILE_KEY_FILE_H_
#define GEPFIT_KEYFILE_KEY_FILE_H_

#include <cstdint>
#include <string>

#include "keyfile/key_format.h"
#include "keyfile/keychain.h"
#include "keyfile/run_summary.h"

namespace gepfit {

// The bytes of a key file holding the first `npass` links from `first`,
// followed by the block of `summary` when one is given. When the chain runs
// out early, it stops there and sets `problem`, when given, to "npass and
// keychain do not match"; the header still announces npass records.
std::string encode_keyfile(std::int32_t initial_nvars,
                           std::int32_t npass,
                           const key_link* first,
                           std::string* problem,
                           const run_summary* summary = nullptr);

// Writes the key file as write_output does, a device or FIFO in place;
// false when it cannot be written in full. `problem` as encode_keyfile
// sets it. Prints nothing: the caller reports.
bool write_keyfile(const std::string& path,
                   std::int32_t initial_nvars,
                   std::int32_t npass,
                   const key_link* first,
                   std::string* problem = nullptr,
                   const run_summary* summary = nullptr);

}  // namespace gepfit

#endif  // GEPFIT_KEYFILE_KEY_FILE_H_
