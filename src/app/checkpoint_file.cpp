#include "app/checkpoint_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "app/dataset_bytes.h"
#include "coding/byte_coder.h"
#include "keyfile/output_file.h"
#include "runtime/interrupt.h"
#include "runtime/memory_probe.h"

namespace gepfit {
namespace {

constexpr char k_magic[8] = {'G', 'E', 'P', 'F', 'I', 'T', 'C', 'K'};
constexpr std::uint32_t k_version = 1;
// The magic word, the version, the data's hash and the state's length.
constexpr std::size_t k_head = sizeof k_magic + 4 + 8 + 8;
constexpr std::size_t k_checksum = 8;

// The file's numbers are little-endian, as every file of gepfit's: one
// written on one machine reads on any other.
template <class T>
void put(std::string& out, T value) {
  append_le(out, value);
}

// The field of T's size at `at`, which the caller has checked is there.
template <class T>
T get(const std::string& in, std::size_t at) {
  return static_cast<T>(read_le(in.data() + at, sizeof(T)));
}

// Owns a file descriptor.
class file_descriptor {
 public:
  explicit file_descriptor(int fd) : fd_(fd) {}
  ~file_descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  file_descriptor(const file_descriptor&) = delete;
  file_descriptor& operator=(const file_descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Appends up to `size` bytes read from `fd`, fewer only at its end; false
// on a read error.
bool read_up_to(int fd, std::size_t size, std::string& bytes) {
  const std::size_t start = bytes.size();
  bytes.resize(start + size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, bytes.data() + start + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      bytes.resize(start + done);
      return n == 0;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// What a file that is no regular file is, for the message.
const char* what_it_is(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "a device";
}

// Opens the regular file at `path`, links followed, and sets `status` to
// what it is; -1, after saying why on `out`, for anything else. Looking
// before opening keeps a FIFO from holding the run until a writer comes
// and a device from being opened at all; O_NONBLOCK does the same for one
// put in the file's place in between, which fstat then refuses.
int open_regular(const std::string& path, struct stat& status, std::FILE* out) {
  const char* name = path.c_str();
  if (::stat(name, &status) != 0) {
    std::fprintf(out, "Cannot open the checkpoint %s: %s.\n", name,
                 std::strerror(errno));
    return -1;
  }
  if (S_ISREG(status.st_mode)) {
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      std::fprintf(out, "Cannot open the checkpoint %s: %s.\n", name,
                   std::strerror(errno));
      return -1;
    }
    const bool looked = ::fstat(fd, &status) == 0;
    if (looked && S_ISREG(status.st_mode)) return fd;
    ::close(fd);
    if (!looked) {
      std::fprintf(out, "Cannot read the checkpoint %s.\n", name);
      return -1;
    }
  }
  std::fprintf(out, "Cannot open the checkpoint %s: it is %s.\n", name,
               what_it_is(status.st_mode));
  return -1;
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
  put(bytes, fnv1a64(bytes));
  // A Ctrl-C that would end the program waits until the file is in place.
  const interrupt_hold hold;
  const output_status written =
      write_output(path, bytes, special_output::refused);
  if (!written.ok()) why = std::strerror(written.error);
  return written.ok();
}

bool read_checkpoint(const std::string& path,
                     std::uint64_t data_hash,
                     std::string& state,
                     std::FILE* out) {
  struct stat status;
  const file_descriptor file(open_regular(path, status, out));
  if (file.get() < 0) return false;
  const char* name = path.c_str();
  // Read whole, as the state was held whole when written: a file that
  // could not be held twice over (its bytes, and the copy that takes them
  // to the search) is refused before a byte is read. Nothing past the
  // length the file had when opened is ever read.
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (!memory_suffices(2.0 * static_cast<double>(size))) {
    std::fprintf(out, "The checkpoint %s is too large for this machine.\n",
                 name);
    return false;
  }
  std::string bytes;
  if (!read_up_to(file.get(), k_head, bytes)) {
    std::fprintf(out, "Cannot read the checkpoint %s.\n", name);
    return false;
  }
  if (size < k_head + k_checksum || bytes.size() < k_head ||
      std::memcmp(bytes.data(), k_magic, sizeof k_magic) != 0) {
    std::fprintf(out, "%s is no checkpoint of gepfit.\n", name);
    return false;
  }
  if (get<std::uint32_t>(bytes, sizeof k_magic) != k_version) {
    std::fprintf(out, "The checkpoint %s is of another version of gepfit.\n",
                 name);
    return false;
  }
  const std::uint64_t length = get<std::uint64_t>(bytes, k_head - 8);
  if (length != size - k_checksum - k_head) {
    std::fprintf(out, "The checkpoint %s is damaged.\n", name);
    return false;
  }
  // One byte more than the checksum shows a file that grew meanwhile.
  std::string checksum;
  if (!read_up_to(file.get(), length, bytes) ||
      !read_up_to(file.get(), k_checksum + 1, checksum)) {
    std::fprintf(out, "Cannot read the checkpoint %s.\n", name);
    return false;
  }
  if (bytes.size() != k_head + length || checksum.size() != k_checksum ||
      get<std::uint64_t>(checksum, 0) != fnv1a64(bytes)) {
    std::fprintf(out, "The checkpoint %s is damaged.\n", name);
    return false;
  }
  if (get<std::uint64_t>(bytes, sizeof k_magic + 4) != data_hash) {
    std::fprintf(out, "The checkpoint %s was made of other data.\n", name);
    return false;
  }
  bytes.erase(0, k_head);
  state = std::move(bytes);
  return true;
}

}  // namespace gepfit
