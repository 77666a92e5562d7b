#include "keyfile/key_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

// Writes every byte, flushes and closes; false when any step failed.
bool write_and_close(std::FILE* file,
                     const std::string& bytes,
                     const write_function& write,
                     bool sync) {
  bool ok = write(bytes.data(), bytes.size(), file) == bytes.size();
  ok = (std::fflush(file) == 0) && ok;
  ok = !std::ferror(file) && ok;
  if (sync) ok = (fsync(fileno(file)) == 0) && ok;
  ok = (std::fclose(file) == 0) && ok;
  return ok;
}

// A device, a FIFO or a socket is written where it stands: replacing it
// would destroy it.
bool write_in_place(const std::string& path,
                    const std::string& bytes,
                    const write_function& write) {
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    return false;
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

}  // namespace

std::string encode_keyfile(std::int32_t initial_nvars,
                           std::int32_t npass,
                           const key_link* first,
                           std::string* problem,
                           const run_summary* summary) {
  std::string bytes;
  put_int32(bytes, initial_nvars);
  put_int32(bytes, npass);
  const key_link* link = first;
  for (std::int32_t k = 0; k < npass; ++k, link = link->next.get()) {
    if (link == nullptr) {
      if (problem != nullptr) *problem = "npass and keychain do not match";
      break;
    }
    const scaled_gene& key = link->key;
    put_double(bytes, key.intercept);
    put_double(bytes, key.slope);
    put_int32(bytes, key.length);
    bytes.append(key.gene, 0, static_cast<std::size_t>(key.length));
    put_double(bytes, key.rsquare);
  }
  if (summary != nullptr) encode_run_summary(*summary, bytes);
  return bytes;
}

key_target find_key_target(const std::string& path) {
  std::filesystem::path at = path;
  for (int hop = 0; hop < k_max_link_hops; ++hop) {
    struct stat status;
    if (lstat(at.c_str(), &status) != 0) {
      return {at, errno == ENOENT ? key_target_kind::absent
                                  : key_target_kind::unusable};
    }
    if (S_ISLNK(status.st_mode)) {
      const std::string link = read_link(at);
      if (link.empty()) return {at, key_target_kind::unusable};
      at = at.parent_path() / link;  // an absolute link replaces the whole
      continue;
    }
    key_target target{at, key_target_kind::special};
    if (S_ISREG(status.st_mode)) target.kind = key_target_kind::regular;
    if (S_ISDIR(status.st_mode)) target.kind = key_target_kind::folder;
    target.mode = status.st_mode & 07777;
    target.owner = status.st_uid;
    target.group = status.st_gid;
    return target;
  }
  return {at, key_target_kind::unusable};
}

bool replace_file(const key_target& target,
                  const std::string& bytes,
                  const write_function& write) {
  std::string temp = target.path + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  if (target.kind == key_target_kind::regular) {
    // Only root may give a file away; otherwise it stays ours.
    const bool given = fchown(fd, target.owner, target.group) == 0;
    static_cast<void>(given);
    fchmod(fd, target.mode);
  } else {
    fchmod(fd, new_file_mode());
  }
  bool ok = write_and_close(file, bytes, write, true);
  ok = ok && std::rename(temp.c_str(), target.path.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  sync_folder(std::filesystem::path(target.path).parent_path());
  return true;
}

bool write_key_bytes(const std::string& path,
                     const std::string& bytes,
                     const write_function& write) {
  const key_target target = find_key_target(path);
  switch (target.kind) {
    case key_target_kind::absent:
    case key_target_kind::regular:
      return replace_file(target, bytes, write);
    case key_target_kind::special:
      return write_in_place(target.path, bytes, write);
    case key_target_kind::folder:
    case key_target_kind::unusable:
      break;
  }
  return false;
}

bool write_keyfile(const std::string& path,
                   std::int32_t initial_nvars,
                   std::int32_t npass,
                   const key_link* first,
                   std::string* problem,
                   const run_summary* summary) {
  const std::string bytes =
      encode_keyfile(initial_nvars, npass, first, problem, summary);
  return write_key_bytes(path, bytes, default_write);
}

}  // namespace gepfit
