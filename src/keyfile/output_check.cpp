#include "keyfile/output_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace gepfit {
namespace {

output_check found(output_problem problem, int error = 0) {
  return {problem, error};
}

// Where the file at `path` will be made once the links are followed: the
// real path of its folder and its name; empty when the folder is not
// there, in which case the folder check refuses it anyway.
std::string place_of(const std::string& path) {
  const std::filesystem::path at = find_output_target(path).path;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::canonical(
      at.has_parent_path() ? at.parent_path() : ".", error);
  if (error) return "";
  return folder / at.filename();
}

// Whether the output at `path` (`file` when it is there, else null) is
// `other`. Two files that are there are one when they share device and
// inode; an output that is not there yet is only another output that is
// not there either, when both lead to the same place.
bool is_same(const std::string& path,
             const struct stat* file,
             const guarded_file& other) {
  struct stat status;
  if (stat(other.path.c_str(), &status) == 0) {
    return file != nullptr && status.st_dev == file->st_dev &&
           status.st_ino == file->st_ino;
  }
  const bool absent = errno == ENOENT;
  if (file != nullptr || !other.written || !absent) return false;
  const std::string place = place_of(path);
  return !place.empty() && place == place_of(other.path);
}

output_problem special_problem(mode_t mode) {
  if (S_ISFIFO(mode)) return output_problem::fifo;
  if (S_ISSOCK(mode)) return output_problem::socket;
  return output_problem::device;
}

// The file, or the temporary one that replaces it, is made in the folder
// of the file the links lead to: that folder must let us add a file. A
// device or FIFO written where it stands needs no folder.
output_check check_folder(const std::string& path) {
  const output_target target = find_output_target(path);
  switch (target.kind) {
    case output_kind::special:
      return {};
    case output_kind::unusable:
      return found(output_problem::cannot_write, target.error);
    case output_kind::folder:
      return found(output_problem::folder);
    case output_kind::absent:
    case output_kind::regular:
      break;
  }
  const std::filesystem::path parent =
      std::filesystem::path(target.path).parent_path();
  if (access(parent.empty() ? "." : parent.c_str(), W_OK | X_OK) != 0) {
    return found(output_problem::cannot_write, errno);
  }
  return {};
}

}  // namespace

output_check check_output(const std::string& path,
                          special_output special,
                          const std::vector<guarded_file>& guarded) {
  struct stat file;
  const bool there = stat(path.c_str(), &file) == 0;
  if (!there && errno != ENOENT) {
    return found(output_problem::cannot_write, errno);
  }
  if (there && S_ISDIR(file.st_mode)) return found(output_problem::folder);
  for (std::size_t i = 0; i < guarded.size(); ++i) {
    if (is_same(path, there ? &file : nullptr, guarded[i])) {
      output_check check = found(output_problem::same_file);
      check.clash = i;
      return check;
    }
  }
  if (there && !S_ISREG(file.st_mode) && special == special_output::refused) {
    return found(special_problem(file.st_mode));
  }
  return check_folder(path);
}

}  // namespace gepfit
