#ifndef GEPFIT_CLI_PROGRESS_LINE_H_
#define GEPFIT_CLI_PROGRESS_LINE_H_

#include <chrono>
#include <cstdio>

#include "classic/pass_reporter.h"
#include "cli/terminal_line.h"

namespace gepfit {

// A live status line on a terminal: the pass, the generation out of the
// iteration limit, the best R-square so far, generations per second and the
// time since the run began, redrawn at most ten times a second. It passes
// every event on to `report` and erases itself before `report` prints, and
// when it is destroyed, so the console reads exactly as without it.
class progress_line : public pass_reporter {
 public:
  progress_line(pass_reporter& report, std::FILE* terminal);
  progress_line(const progress_line&) = delete;
  progress_line& operator=(const progress_line&) = delete;

  void pass_started(const pass_settings& settings, int nvars) override;
  void decode_failed(const karva_shortfall& shortfall) override;
  void improved(const pass_settings& settings,
                const pass_improvement& improvement) override;
  void generation_scored(int generation, double best) override;
  void pass_ended(const pass_settings& settings,
                  bool converged,
                  int generation,
                  double rsquare) override;

 private:
  using clock = terminal_line::clock;

  void draw(int generation, double best, clock::time_point now);

  pass_reporter& report_;
  terminal_line line_;
  clock::time_point run_start_ = clock::now();
  clock::time_point pass_start_;
  int pass_ = -1;
  long max_iter_ = 0;
};

}  // namespace gepfit

#endif  // GEPFIT_CLI_PROGRESS_LINE_H_
