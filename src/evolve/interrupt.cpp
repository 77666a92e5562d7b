#include "evolve/interrupt.h"

#include <csignal>

namespace gepfit {
namespace {

volatile std::sig_atomic_t first_signal = 0;
volatile std::sig_atomic_t holding = 0;
volatile std::sig_atomic_t end_pending = 0;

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
  if (first_signal == 0) {
    first_signal = signal;
  } else if (signal == SIGINT) {
    if (holding) {
      end_pending = 1;
    } else {
      end_now();
    }
  }
}

}  // namespace

void install_interrupt_handlers() {
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool interrupt_requested() { return first_signal != 0; }
int interrupt_signal() { return first_signal; }

interrupt_hold::interrupt_hold() { holding = 1; }

interrupt_hold::~interrupt_hold() {
  holding = 0;
  if (end_pending) end_now();
}

}  // namespace gepfit
