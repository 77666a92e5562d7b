/*
 * Chooses the console's live lines: a pass progress line on standard error when it is wanted and
 * standard error is a terminal, and a status line only when both output streams share one
 * terminal.
 */
#include "cli/console_view.h"

#include <unistd.h>

#include <cstdio>

#include "cli/progress_line.h"
#include "cli/terminal_line.h"

namespace gepfit {

std::unique_ptr<pass_reporter> console_view::passes(pass_reporter& report,
                                                    bool wanted) {
  if (!wanted || isatty(fileno(stderr)) == 0) return nullptr;
  return std::make_unique<progress_line>(report, stderr);
}

std::unique_ptr<status_line> console_view::status(bool wanted) {
  std::FILE* terminal = wanted ? shared_terminal() : nullptr;
  if (terminal == nullptr) return nullptr;
  return std::make_unique<terminal_line>(terminal);
}

}  // namespace gepfit
