#ifndef GEPFIT_PYTHON_BACKGROUND_RUN_H_
#define GEPFIT_PYTHON_BACKGROUND_RUN_H_

#include <atomic>
#include <functional>

namespace gepfit {

// The flags a search reads to end early: the first Ctrl-C sets `stop`,
// a second one `hurry`.
struct stop_flags {
  std::atomic<bool> stop{false};
  std::atomic<bool> hurry{false};
};

// Runs `job` on a thread of its own, without the GIL, while the calling
// thread wakes every tenth of a second to call `poll` (with the GIL) and
// to run Python's signal handlers. A KeyboardInterrupt they raise is taken
// as a request to stop: `flags` are set, the job still runs to its end,
// and true is returned. Any other Python exception (from `poll` or a
// handler) stops the job too and is raised once the job has ended; an
// exception of the job is raised after it.
bool run_beside_python(const std::function<void()>& job,
                       stop_flags& flags,
                       const std::function<void()>& poll);

}  // namespace gepfit

#endif  // GEPFIT_PYTHON_BACKGROUND_RUN_H_
