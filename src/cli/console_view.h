#ifndef GEPFIT_CLI_CONSOLE_VIEW_H_
#define GEPFIT_CLI_CONSOLE_VIEW_H_

#include <memory>

#include "app/run_view.h"

namespace gepfit {

// gepfit's console: Ctrl-C and SIGTERM stop the run gracefully, and when
// the report goes to a terminal a status line below it shows the
// generation, the best R-square and the time.
class console_view : public signal_view {
 public:
  std::unique_ptr<pass_reporter> passes(pass_reporter& report,
                                        bool wanted) override;
  std::unique_ptr<status_line> status(bool wanted) override;
};

}  // namespace gepfit

#endif  // GEPFIT_CLI_CONSOLE_VIEW_H_
