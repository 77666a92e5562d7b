#include "keyfile/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace gepfit {
namespace {

std::size_t default_write(const void* data, std::size_t size, std::FILE* file) {
  return std::fwrite(data, 1, size, file);
}

// The process's umask, read once at start-up while one thread runs: the
// mask can only be read by setting it, and setting it later could give a
// file made meanwhile on another thread the wrong permissions.
const mode_t k_start_umask = [] {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}();

// Permissions of a newly created file under the process's umask.
mode_t new_file_mode() { return 0666 & ~k_start_umask; }

// Links longer than this are taken for a loop, as the kernel does.
constexpr int k_max_link_hops = 40;

std::string read_link(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t size = readlink(path.c_str(), target.data(), target.size());
    if (size < 0) return "";
    if (static_cast<std::size_t>(size) < target.size()) {
      target.resize(static_cast<std::size_t>(size));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

// The first failure of a sequence of steps, by its errno; a step that
// failed without setting errno (a short write) counts as EIO.
class first_failure {
 public:
  void step(bool ok) {
    if (!ok && status_.ok()) status_.error = errno != 0 ? errno : EIO;
    errno = 0;
  }
  output_status status() const { return status_; }

 private:
  output_status status_;
};

// Writes every byte, flushes, syncs when asked and closes.
output_status write_and_close(std::FILE* file,
                              const std::string& bytes,
                              const write_function& write,
                              bool sync) {
  first_failure steps;
  errno = 0;
  steps.step(write(bytes.data(), bytes.size(), file) == bytes.size());
  steps.step(std::fflush(file) == 0);
  steps.step(!std::ferror(file));
  if (sync) steps.step(fsync(fileno(file)) == 0);
  steps.step(std::fclose(file) == 0);
  return steps.status();
}

output_status write_in_place(const std::string& path,
                             const std::string& bytes,
                             const write_function& write) {
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {errno};
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    close(fd);
    return {error};
  }
  return write_and_close(file, bytes, write, false);
}

// Makes a rename in `folder` survive a crash; a failure changes nothing
// that was written.
void sync_folder(const std::filesystem::path& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

output_status replace_file(const output_target& target,
                           const std::string& bytes,
                           const write_function& write) {
  std::string temp = target.path + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return {errno};
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    close(fd);
    unlink(temp.c_str());
    return {error};
  }
  if (target.kind == output_kind::regular) {
    // Only root may give a file away; otherwise it stays ours.
    const bool given = fchown(fd, target.owner, target.group) == 0;
    static_cast<void>(given);
    fchmod(fd, target.mode);
  } else {
    fchmod(fd, new_file_mode());
  }
  output_status status = write_and_close(file, bytes, write, true);
  if (status.ok() && std::rename(temp.c_str(), target.path.c_str()) != 0) {
    status.error = errno;
  }
  if (!status.ok()) {
    unlink(temp.c_str());
    return status;
  }
  sync_folder(std::filesystem::path(target.path).parent_path());
  return status;
}

output_target unusable(const std::filesystem::path& at, int error) {
  output_target target{at, output_kind::unusable};
  target.error = error != 0 ? error : EIO;
  return target;
}

}  // namespace

output_target find_output_target(const std::string& path) {
  std::filesystem::path at = path;
  for (int hop = 0; hop < k_max_link_hops; ++hop) {
    struct stat status;
    if (lstat(at.c_str(), &status) != 0) {
      if (errno == ENOENT) return {at, output_kind::absent};
      return unusable(at, errno);
    }
    if (S_ISLNK(status.st_mode)) {
      const std::string link = read_link(at);
      if (link.empty()) return unusable(at, errno);
      at = at.parent_path() / link;  // an absolute link replaces the whole
      continue;
    }
    output_target target{at, output_kind::special};
    if (S_ISREG(status.st_mode)) target.kind = output_kind::regular;
    if (S_ISDIR(status.st_mode)) target.kind = output_kind::folder;
    target.mode = status.st_mode & 07777;
    target.owner = status.st_uid;
    target.group = status.st_gid;
    return target;
  }
  return unusable(at, ELOOP);
}

output_status write_output(const std::string& path,
                           const std::string& bytes,
                           special_output special,
                           const write_function& write) {
  const output_target target = find_output_target(path);
  switch (target.kind) {
    case output_kind::absent:
    case output_kind::regular:
      return replace_file(target, bytes, write);
    case output_kind::special:
      if (special == special_output::refused) return {EINVAL};
      return write_in_place(target.path, bytes, write);
    case output_kind::folder:
      return {EISDIR};
    case output_kind::unusable:
      break;
  }
  return {target.error};
}

output_status write_output(const std::string& path,
                           const std::string& bytes,
                           special_output special) {
  return write_output(path, bytes, special, default_write);
}

}  // namespace gepfit
