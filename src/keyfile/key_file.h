#ifndef GEPFIT_KEYFILE_KEY_FILE_H_
#define GEPFIT_KEYFILE_KEY_FILE_H_

#include <cstdint>
#include <cstdio>
#include <functional>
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

// Writes `size` bytes to `file`; returns the count written, like fwrite.
using write_function = std::function<std::size_t(
    const void* data, std::size_t size, std::FILE* file)>;

// What stands at a key file's path once symbolic links are followed.
enum class key_target_kind {
  absent,    // nothing yet: a new file is made
  regular,   // replaced as one step, keeping its permissions and owner
  special,   // a device, FIFO or socket: written where it stands
  folder,    // cannot take a key file
  unusable,  // cannot be looked at, or links in a loop
};

struct key_target {
  std::string path;  // the file the links lead to
  key_target_kind kind;
  unsigned mode = 0;   // permission bits of an existing file
  unsigned owner = 0;  // user and group of an existing file
  unsigned group = 0;
};

// Follows the symbolic links from `path`, so that writing a key file
// through a link replaces the file it names and keeps the link.
key_target find_key_target(const std::string& path);

// Replaces a regular file, or makes an absent one, as one step: the bytes
// go to a temporary file beside it, which is renamed into place only after
// every byte was written, synced and the file closed without error. The
// new file has the permissions and, where allowed, the owner of the one it
// replaces. On failure the temporary file is removed, any earlier file is
// left as it was, and false is returned. `write` is the seam tests use to
// make writes fail.
bool replace_file(const key_target& target,
                  const std::string& bytes,
                  const write_function& write);

// Writes `bytes` as the key file at `path`: replaces a regular or absent
// file, writes a device or FIFO in place, refuses a folder. False when
// the bytes could not all be written.
bool write_key_bytes(const std::string& path,
                     const std::string& bytes,
                     const write_function& write);

// Writes the key file; false when it cannot be written in full. `problem`
// as encode_keyfile sets it. Prints nothing: the caller reports.
bool write_keyfile(const std::string& path,
                   std::int32_t initial_nvars,
                   std::int32_t npass,
                   const key_link* first,
                   std::string* problem = nullptr,
                   const run_summary* summary = nullptr);

}  // namespace gepfit

#endif  // GEPFIT_KEYFILE_KEY_FILE_H_
