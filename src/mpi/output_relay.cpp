#include "mpi/output_relay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace gepfit {

struct output_relay::shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> waiting;
  bool read_all = false;    // the pipe has ended
  bool passed_all = false;  // and all it held has been written on
  std::thread reader;
  std::thread writer;
};

namespace {

void read_pipe(output_relay::shared& s, int from) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (n <= 0) {
      s.read_all = true;
      s.changed.notify_all();
      break;
    }
    s.waiting.emplace_back(buffer, static_cast<size_t>(n));
    s.changed.notify_all();
  }
  ::close(from);
}

// Output that cannot be written (a closed terminal) is dropped, as the
// program's own writes would have failed.
void write_all(int to, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(to, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void pass_on(output_relay::shared& s, int to) {
  std::unique_lock<std::mutex> lock(s.mutex);
  for (;;) {
    s.changed.wait(lock, [&] { return !s.waiting.empty() || s.read_all; });
    if (s.waiting.empty()) break;
    const std::string text = std::move(s.waiting.front());
    s.waiting.pop_front();
    lock.unlock();
    write_all(to, text);
    lock.lock();
  }
  s.passed_all = true;
  s.changed.notify_all();
}

}  // namespace

output_relay::output_relay(int fd) : fd_(fd) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  original_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (original_ < 0 || ::dup2(ends[1], fd_) < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    if (original_ >= 0) ::close(original_);
    original_ = -1;
    return;
  }
  ::close(ends[1]);
  state_ = std::make_shared<shared>();
  // The threads share the state, which outlives the relay when a thread
  // is left to the process's end.
  try {
    state_->reader = std::thread([s = state_, from = ends[0]] {
      read_pipe(*s, from);
    });
    state_->writer =
        std::thread([s = state_, to = original_] { pass_on(*s, to); });
  } catch (const std::system_error&) {
    // No threads: the descriptor writes straight on again.
    ::dup2(original_, fd_);
    if (state_->reader.joinable()) state_->reader.join();
    state_.reset();
  }
}

output_relay::~output_relay() { finish(-1); }

bool output_relay::finish(double seconds) {
  if (!state_) return true;
  // The pipe's only write end was `fd`: putting it back ends the pipe.
  ::dup2(original_, fd_);
  state_->reader.join();
  bool passed = true;
  {
    std::unique_lock<std::mutex> lock(state_->mutex);
    const auto done = [&] { return state_->passed_all; };
    if (seconds < 0) {
      state_->changed.wait(lock, done);
    } else {
      passed = state_->changed.wait_for(
          lock, std::chrono::duration<double>(seconds), done);
    }
  }
  if (passed) {
    state_->writer.join();
    ::close(original_);
  } else {
    state_->writer.detach();
  }
  state_.reset();
  return passed;
}

}  // namespace gepfit
