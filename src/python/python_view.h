#ifndef GEPFIT_PYTHON_PYTHON_VIEW_H_
#define GEPFIT_PYTHON_PYTHON_VIEW_H_

#include <memory>
#include <string>
#include <vector>

#include "app/run_settings.h"
#include "app/run_view.h"
#include "data/dataset.h"
#include "python/background_run.h"
#include "python/progress_feed.h"

namespace gepfit {

// One model of the front of size against error.
struct front_entry {
  int size = 0;
  double error = 0.0;
  double rsquare = 0.0;
  std::string formula;  // over the inputs' names, every number in full
};

// A run as Python sees it: `flags` stop it (set by Ctrl-C in Python), the
// report's events go on to the application layer and each improvement and
// generation to `feed`, and the extended search's front is kept. No signal
// handler is installed: Python keeps its own. The run's settings and data,
// for the improvements' formulas, and `flags` and `feed` outlive the view.
class python_view : public run_view {
 public:
  python_view(const run_settings& settings,
              const dataset& data,
              const stop_flags& flags,
              progress_feed& feed)
      : settings_(settings), data_(data), flags_(flags), feed_(feed) {}

  stop_request stop() const override { return {&flags_.stop, &flags_.hurry}; }
  std::unique_ptr<pass_reporter> passes(pass_reporter& report,
                                        bool wanted) override;
  std::unique_ptr<search_reporter> search(search_reporter& report) override;
  void found(const search_result& result,
             const search_options& settings,
             const std::vector<std::string>& names) override;

  // The front of the extended search's result; empty for the passes.
  const std::vector<front_entry>& front() const { return front_; }

 private:
  const run_settings& settings_;
  const dataset& data_;
  const stop_flags& flags_;
  progress_feed& feed_;
  std::vector<front_entry> front_;
};

}  // namespace gepfit

#endif  // GEPFIT_PYTHON_PYTHON_VIEW_H_
