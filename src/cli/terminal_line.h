#ifndef GEPFIT_CLI_TERMINAL_LINE_H_
#define GEPFIT_CLI_TERMINAL_LINE_H_

#include <chrono>
#include <cstdio>
#include <string>

#include "app/run_view.h"

namespace gepfit {

// One status line kept at the bottom of a terminal: redrawn in place at
// most ten times a second, and erased before anything else is printed, so
// that the console reads exactly as without it.
class terminal_line : public status_line {
 public:
  explicit terminal_line(std::FILE* terminal) : terminal_(terminal) {}
  ~terminal_line() override { erase(); }
  terminal_line(const terminal_line&) = delete;
  terminal_line& operator=(const terminal_line&) = delete;

  // Whether a tenth of a second has passed since the last drawing (or the
  // last wait()) at `now`.
  bool due(clock::time_point now) const override {
    return now - last_draw_ >= std::chrono::milliseconds(100);
  }
  // Counts the next tenth of a second from `now`.
  void wait(clock::time_point now) { last_draw_ = now; }
  // Draws `text` in place of the line.
  void draw(const std::string& text, clock::time_point now) override;
  void erase() override;

 private:
  std::FILE* terminal_;
  clock::time_point last_draw_ = clock::now();
  bool drawn_ = false;
};

// Standard error when it and standard output are the same terminal, else
// null: a status line drawn while the report goes to a pipe or a file
// (gepfit ... | tee log) would land among the report's lines.
std::FILE* shared_terminal();

}  // namespace gepfit

#endif  // GEPFIT_CLI_TERMINAL_LINE_H_
