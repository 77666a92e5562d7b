#include "cli/key_path_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "keyfile/key_file.h"

namespace gepfit {
namespace {

// A new key file is made in the folder of the file the links lead to,
// and so is the temporary file that replaces an existing one: that folder
// must let us add a file. A device or FIFO is written where it stands.
bool folder_takes_key(const std::string& key, std::FILE* out) {
  const key_target target = find_key_target(key);
  if (target.kind != key_target_kind::absent &&
      target.kind != key_target_kind::regular) {
    return true;
  }
  std::string folder = std::filesystem::path(target.path).parent_path();
  if (folder.empty()) folder = ".";
  if (access(folder.c_str(), W_OK | X_OK) == 0) return true;
  std::fprintf(out, "Cannot write key file %s: %s.\n", key.c_str(),
               std::strerror(errno));
  return false;
}

}  // namespace

bool key_path_usable(const run_settings& s, std::FILE* out) {
  if (!s.has_outfile) return true;
  struct stat key;
  if (stat(s.outfile.c_str(), &key) != 0) {
    // Made at the end, when its folder lets it be.
    if (errno == ENOENT)
      return s.outfile.empty() || folder_takes_key(s.outfile, out);
    std::fprintf(out, "Cannot write key file %s: %s.\n", s.outfile.c_str(),
                 std::strerror(errno));
    return false;
  }
  if (S_ISDIR(key.st_mode)) {
    std::fprintf(out, "Cannot write key file %s: it is a folder.\n",
                 s.outfile.c_str());
    return false;
  }
  struct stat data;
  if (stat(s.infile.c_str(), &data) == 0 && data.st_dev == key.st_dev &&
      data.st_ino == key.st_ino) {
    std::fprintf(out, "The key file %s is the input file %s.\n",
                 s.outfile.c_str(), s.infile.c_str());
    return false;
  }
  return folder_takes_key(s.outfile, out);
}

}  // namespace gepfit
