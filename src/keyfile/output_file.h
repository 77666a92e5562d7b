#ifndef GEPFIT_KEYFILE_OUTPUT_FILE_H_
#define GEPFIT_KEYFILE_OUTPUT_FILE_H_

#include <cstdio>
#include <functional>
#include <string>

namespace gepfit {

// Writes `size` bytes to `file`; returns the count written, like fwrite.
using write_function = std::function<std::size_t(
    const void* data, std::size_t size, std::FILE* file)>;

// What stands at an output's path once symbolic links are followed.
enum class output_kind {
  absent,    // nothing yet: a new file is made
  regular,   // replaced as one step, keeping its permissions and owner
  special,   // a device, FIFO or socket
  folder,    // cannot take a file
  unusable,  // cannot be looked at, or links in a loop
};

struct output_target {
  std::string path;  // the file the links lead to
  output_kind kind;
  unsigned mode = 0;   // permission bits of an existing file
  unsigned owner = 0;  // user and group of an existing file
  unsigned group = 0;
  int error = 0;  // errno of what made the path unusable
};

// Follows the symbolic links from `path`, so that writing through a link
// replaces the file it names and keeps the link.
output_target find_output_target(const std::string& path);

// What an output does with a device, FIFO or socket at its path. Replacing
// one would destroy it (think of /dev/null), so it is either written where
// it stands, as a key file sent to /dev/stdout is, or refused.
enum class special_output { written_in_place, refused };

// How a write ended: `error` is 0 when every byte reached the file, else
// the errno of the step that failed (EIO for a short write that set none,
// EISDIR for a folder, EINVAL for a special file that is refused).
struct output_status {
  int error = 0;
  bool ok() const { return error == 0; }
};

// Writes `bytes` as the whole file at `path`. A regular or absent file is
// replaced as one step: the bytes go to a temporary file beside it, which
// is synced, closed and only then renamed into place, and the folder is
// synced so that the rename survives a crash; the new file has the
// permissions and, where allowed, the owner of the one it replaces. On
// failure the temporary file is removed and any earlier file is left as
// it was. A device, FIFO or socket is treated as `special` says; a folder
// is refused. `write` is the seam tests use to make writes fail.
output_status write_output(const std::string& path,
                           const std::string& bytes,
                           special_output special,
                           const write_function& write);
// The same through fwrite.
output_status write_output(const std::string& path,
                           const std::string& bytes,
                           special_output special);

}  // namespace gepfit

#endif  // GEPFIT_KEYFILE_OUTPUT_FILE_H_
