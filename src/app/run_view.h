#ifndef GEPFIT_APP_RUN_VIEW_H_
#define GEPFIT_APP_RUN_VIEW_H_

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "classic/pass_reporter.h"
#include "islands/search.h"
#include "kernels/stop_request.h"
#include "runtime/interrupt.h"

namespace gepfit {

// A status line a front end keeps below a run's report: erased before
// each report line, redrawn when due.
class status_line {
 public:
  using clock = std::chrono::steady_clock;
  virtual ~status_line() = default;
  virtual bool due(clock::time_point now) const = 0;
  virtual void draw(const std::string& text, clock::time_point now) = 0;
  virtual void erase() = 0;
};

// What a front end adds to a run besides the report lines, which the
// application layer prints itself: what stops the run, and how progress
// shows while it goes. The defaults add nothing: no signal is noted and
// nothing stops the run early.
class run_view {
 public:
  virtual ~run_view() = default;
  // Called once, before the run's first report line.
  virtual void starting(second_interrupt second) { static_cast<void>(second); }
  // What asks the searches to stop early.
  virtual stop_request stop() const { return {}; }
  // The signal that stopped the run, or 0: the exit status is 128 + it.
  virtual int signal() const { return 0; }
  // A reporter of the classic passes that passes every event on to
  // `report` and shows more; null for `report` alone. `wanted` is the
  // settings' progress switch.
  virtual std::unique_ptr<pass_reporter> passes(pass_reporter& report,
                                                bool wanted) {
    static_cast<void>(report);
    static_cast<void>(wanted);
    return nullptr;
  }
  // The extended search's status line; null for none.
  virtual std::unique_ptr<status_line> status(bool wanted) {
    static_cast<void>(wanted);
    return nullptr;
  }
  // A reporter of the extended search that passes every event on to
  // `report` and shows more; null for `report` alone.
  virtual std::unique_ptr<search_reporter> search(search_reporter& report) {
    static_cast<void>(report);
    return nullptr;
  }
  // The extended search's result as saved, its models over `names`.
  virtual void found(const search_result& result,
                     const search_options& settings,
                     const std::vector<std::string>& names) {
    static_cast<void>(result);
    static_cast<void>(settings);
    static_cast<void>(names);
  }
};

// The view of a program in a shell: Ctrl-C and SIGTERM stop the run
// gracefully (runtime/interrupt.h), and nothing more is shown.
class signal_view : public run_view {
 public:
  void starting(second_interrupt second) override {
    install_interrupt_handlers(second);
  }
  stop_request stop() const override {
    return {interrupt_stop_flag(), interrupt_hurry_flag()};
  }
  int signal() const override { return interrupt_signal(); }
};

}  // namespace gepfit

#endif  // GEPFIT_APP_RUN_VIEW_H_
