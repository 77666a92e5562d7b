/*
 * Checks the key file path before loading. A path that does not exist passes, because the file is
 * written at the end; a folder fails, and so does the input file itself.
 */
#include "front/key_path_check.h"

#include <sys/stat.h>

namespace gepfit {

bool key_path_usable(const run_settings& s, std::FILE* out) {
  if (!s.has_outfile) return true;
  struct stat key;
  if (stat(s.outfile.c_str(), &key) != 0) return true;  // made at the end
  if (S_ISDIR(key.st_mode)) {
    std::fprintf(out, "Cannot write key file %s: it is a folder.\n",
                 s.outfile.c_str());
    return false;
  }
  struct stat data;
  // The same device and inode mean the same file, whichever paths or links name it.
  if (stat(s.infile.c_str(), &data) == 0 && data.st_dev == key.st_dev &&
      data.st_ino == key.st_ino) {
    std::fprintf(out, "The key file %s is the input file %s.\n",
                 s.outfile.c_str(), s.infile.c_str());
    return false;
  }
  return true;
}

}  // namespace gepfit
