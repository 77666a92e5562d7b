/*
 * Saves and loads a run's state as one file: an 8-byte magic, a 32-bit version, the data's hash,
 * the state's length, the state, then an FNV-1a hash of all of that. Writing goes to a temporary
 * file that is fsynced and then renamed over the target, so the path holds either the old file or
 * the whole new one. Reading checks the header fields, the checksum and the data hash in turn, and
 * prints the first mismatch on `out`.
 */
#include "cli/checkpoint_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "cli/dataset_bytes.h"
#include "runtime/interrupt.h"

namespace gepfit {
namespace {

constexpr char k_magic[8] = {'G', 'E', 'P', 'F', 'I', 'T', 'C', 'K'};
constexpr std::uint32_t k_version = 1;

template <class T>
void put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
T get(const std::string& in, std::size_t at) {
  T value;
  std::memcpy(&value, in.data() + at, sizeof value);
  return value;
}

// Writes all of `bytes` to `fd` and flushes them to the disk.
bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write interrupted by a signal is retried; a short write continues from `done`.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return ::fsync(fd) == 0;
}

}  // namespace

bool write_checkpoint(const std::string& path,
                      std::uint64_t data_hash,
                      const std::string& state,
                      std::string& why) {
  std::string bytes(k_magic, sizeof k_magic);
  put(bytes, k_version);
  put(bytes, data_hash);
  put<std::uint64_t>(bytes, state.size());
  bytes += state;
  // The checksum covers the magic, version, hash, length and state, so read_checkpoint recomputes
  // it over every byte before the last 8.
  put(bytes, fnv1a64(bytes));
  // A Ctrl-C that would end the program waits until the file is in place.
  const interrupt_hold hold;
  // The process id keeps two processes writing the same path from sharing one temporary file.
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  const bool written = write_all(fd, bytes);
  // close may overwrite errno, so the write's error is kept first; when the write succeeded, the
  // error reported is the one from close.
  const int write_error = errno;
  if (::close(fd) != 0 || !written) {
    why = std::strerror(written ? errno : write_error);
    ::unlink(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    why = std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool read_checkpoint(const std::string& path,
                     std::uint64_t data_hash,
                     std::string& state,
                     std::FILE* out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(out, "Cannot open the checkpoint %s: %s.\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(file)),
                          std::istreambuf_iterator<char>());
  if (file.bad()) {
    std::fprintf(out, "Cannot read the checkpoint %s.\n", path.c_str());
    return false;
  }
  // The header is 8 magic + 4 version + 8 hash + 8 length = 28 bytes, so with the 8-byte checksum
  // a file needs at least 36 bytes.
  constexpr std::size_t head = sizeof k_magic + 4 + 8 + 8;
  if (bytes.size() < head + 8 ||
      std::memcmp(bytes.data(), k_magic, sizeof k_magic) != 0) {
    std::fprintf(out, "%s is no checkpoint of gepfit.\n", path.c_str());
    return false;
  }
  if (get<std::uint32_t>(bytes, sizeof k_magic) != k_version) {
    std::fprintf(out, "The checkpoint %s is of another version of gepfit.\n",
                 path.c_str());
    return false;
  }
  const std::uint64_t length = get<std::uint64_t>(bytes, head - 8);
  const std::size_t body = bytes.size() - 8;
  // The stored length must match the bytes between the header and the checksum; an empty state
  // gives length 0 with body 28.
  if (length != body - head ||
      get<std::uint64_t>(bytes, body) != fnv1a64(bytes.substr(0, body))) {
    std::fprintf(out, "The checkpoint %s is damaged.\n", path.c_str());
    return false;
  }
  // The data hash is compared only after the checksum has passed, so a damaged file is reported as
  // damaged and not as other data.
  if (get<std::uint64_t>(bytes, sizeof k_magic + 4) != data_hash) {
    std::fprintf(out, "The checkpoint %s was made of other data.\n",
                 path.c_str());
    return false;
  }
  state = bytes.substr(head, length);
  return true;
}

}  // namespace gepfit
