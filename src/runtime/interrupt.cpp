#include "runtime/interrupt.h"

#include <atomic>
#include <csignal>
#include <ctime>

namespace gepfit {
namespace {

// The handler writes and OpenMP's workers read these at once: lock-free
// atomics are both race-free and async-signal-safe.
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<long long>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

std::atomic<int> first_signal{0};
std::atomic<long long> first_at{0};    // CLOCK_MONOTONIC, in nanoseconds
std::atomic<int> later_interrupts{0};  // the user's Ctrl-Cs after the first
std::atomic<bool> stop_flag{false};    // set with first_signal
std::atomic<bool> hurried{false};
std::atomic<int> holding{0};
std::atomic<int> end_pending{0};
std::atomic<int> hurry_allowed{0};

// Signals this soon after the first are a supervisor's echo of it.
constexpr long long k_echo_window_ns = 500'000'000;

long long monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
  return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Ends the program as an unhandled Ctrl-C does. Async-signal-safe.
void end_now() {
  struct sigaction fatal {};
  fatal.sa_handler = SIG_DFL;
  sigemptyset(&fatal.sa_mask);
  sigaction(SIGINT, &fatal, nullptr);
  raise(SIGINT);
}

// Any thread may run it: OpenMP's workers do not block the signals.
extern "C" void on_interrupt(int signal) {
  const long long now = monotonic_ns();
  if (first_signal == 0) {
    // Stamped first, so that an echo on another thread never reads an
    // unstamped request; two first signals stamp nearly the same time.
    first_at = now;
    int none = 0;
    if (first_signal.compare_exchange_strong(none, signal)) {
      stop_flag = true;
      return;
    }
  }
  if (signal != SIGINT || now - first_at < k_echo_window_ns) return;
  const int count = ++later_interrupts;
  if (count == 1 && hurry_allowed) {
    hurried = true;
  } else if (holding) {
    end_pending = 1;
  } else {
    end_now();
  }
}

}  // namespace

// Whatever the signal's disposition was: a signal inherited as ignored
// (a background job of a script ignores SIGINT) is still a request.
void install_stop_handler(int signal) {
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

void install_interrupt_handlers(second_interrupt second) {
  hurry_allowed = second == second_interrupt::hurries ? 1 : 0;
  install_stop_handler(SIGINT);
  install_stop_handler(SIGTERM);
}

const std::atomic<bool>* interrupt_stop_flag() { return &stop_flag; }
const std::atomic<bool>* interrupt_hurry_flag() { return &hurried; }
int interrupt_signal() { return first_signal; }

interrupt_hold::interrupt_hold() { holding = 1; }

interrupt_hold::~interrupt_hold() {
  holding = 0;
  if (end_pending) end_now();
}

}  // namespace gepfit
