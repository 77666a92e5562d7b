#ifndef GEPFIT_MPI_OUTPUT_RELAY_H_
#define GEPFIT_MPI_OUTPUT_RELAY_H_

#include <memory>

namespace gepfit {

// Keeps a process's writes to a file descriptor from ever blocking it.
//
// mpirun reads its ranks' output, but once it is itself told to end the
// job (Ctrl-C, SIGTERM) it stops reading and only signals the ranks a
// moment later. A rank that prints meanwhile fills the pseudo-terminal or
// pipe and blocks in write() until it is killed: its search never reaches
// the epoch's end where the ranks agree to stop, and the key file is lost.
// With a relay, the descriptor writes into a pipe that a thread empties
// into memory at once, and a second thread passes that on to where the
// descriptor wrote before, at the speed that place takes it.
class output_relay {
 public:
  // Relays `fd` from now on; does nothing if the pipe or threads cannot be
  // had (the output then goes straight on, as without a relay).
  explicit output_relay(int fd);
  // Everything written to `fd` is passed on, however long that takes.
  ~output_relay();
  output_relay(const output_relay&) = delete;
  output_relay& operator=(const output_relay&) = delete;

  // Puts `fd` back as it was and waits until what it wrote has been passed
  // on, at most `seconds` (less than 0: as long as it takes). Whatever is
  // still waiting then is left to the passing thread, which the process's
  // end stops. Returns whether everything was passed on.
  bool finish(double seconds);

  struct shared;

 private:
  int fd_;
  int original_ = -1;
  std::shared_ptr<shared> state_;
};

}  // namespace gepfit

#endif  // GEPFIT_MPI_OUTPUT_RELAY_H_
