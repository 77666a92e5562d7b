#include "python/background_run.h"

#include <pybind11/pybind11.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace py = pybind11;

namespace gepfit {
namespace {

// The job's thread and what it left: joined before anything is raised, so
// the job never outlives the data it reads.
class job_thread {
 public:
  explicit job_thread(const std::function<void()>& job)
      : thread_([this, &job] {
          try {
            job();
          } catch (...) {
            error_ = std::current_exception();
          }
          const std::lock_guard<std::mutex> lock(mutex_);
          done_ = true;
          ended_.notify_all();
        }) {}

  ~job_thread() { join(); }

  // Waits a while for the end, without the GIL; true once it ended.
  bool wait(std::chrono::milliseconds most) {
    const py::gil_scoped_release release;
    std::unique_lock<std::mutex> lock(mutex_);
    return ended_.wait_for(lock, most, [this] { return done_; });
  }

  void join() {
    if (!thread_.joinable()) return;
    if (PyGILState_Check() != 0) {
      const py::gil_scoped_release release;
      thread_.join();
    } else {
      thread_.join();
    }
  }

  std::exception_ptr error() const { return error_; }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::exception_ptr error_;
  std::thread thread_;  // last: starts once the rest is in place
};

}  // namespace

bool run_beside_python(const std::function<void()>& job,
                       stop_flags& flags,
                       const std::function<void()>& poll) {
  bool interrupted = false;
  job_thread thread(job);
  for (;;) {
    const bool ended = thread.wait(std::chrono::milliseconds(100));
    try {
      poll();
      if (PyErr_CheckSignals() != 0) {
        if (!PyErr_ExceptionMatches(PyExc_KeyboardInterrupt)) {
          throw py::error_already_set();
        }
        PyErr_Clear();
        interrupted = true;
        if (flags.stop.exchange(true)) flags.hurry = true;
      }
    } catch (...) {
      flags.stop = true;
      flags.hurry = true;
      thread.join();
      throw;
    }
    if (ended) break;
  }
  thread.join();
  if (thread.error()) std::rethrow_exception(thread.error());
  return interrupted;
}

}  // namespace gepfit
