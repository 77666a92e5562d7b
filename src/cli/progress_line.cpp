/*
 * Wraps a pass reporter with a terminal progress line. Every event is forwarded to the reporter,
 * and the line is erased before the reporter prints. generation_scored redraws the line once a
 * tenth of a second has passed since the last drawing.
 */
#include "cli/progress_line.h"

#include "classic/pass.h"

namespace gepfit {
namespace {

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

}  // namespace

progress_line::progress_line(pass_reporter& report, std::FILE* terminal)
    : report_(report), line_(terminal) {}

void progress_line::pass_started(const pass_settings& settings, int nvars) {
  // pass_ starts at -1, so the first pass shows as pass 0.
  ++pass_;
  max_iter_ = settings.max_iter;
  pass_start_ = clock::now();
  // Restarting the wait here keeps the first drawing of a pass at least a tenth of a second after
  // the pass began.
  line_.wait(pass_start_);
  report_.pass_started(settings, nvars);
}

void progress_line::decode_failed(const karva_shortfall& shortfall) {
  line_.erase();
  report_.decode_failed(shortfall);
}

void progress_line::improved(const pass_settings& settings,
                             const pass_improvement& improvement) {
  line_.erase();
  report_.improved(settings, improvement);
}

void progress_line::generation_scored(int generation, double best) {
  // The reporter hears about every generation; the line is drawn only when it is due.
  report_.generation_scored(generation, best);
  const clock::time_point now = clock::now();
  if (line_.due(now)) draw(generation, best, now);
}

void progress_line::pass_ended(const pass_settings& settings,
                               bool converged,
                               int generation,
                               double rsquare) {
  line_.erase();
  report_.pass_ended(settings, converged, generation, rsquare);
}

void progress_line::draw(int generation, double best, clock::time_point now) {
  const double pass_seconds = seconds(now - pass_start_);
  // Generations count from 0, so generation 99 after 2 seconds gives 100 / 2 = 50 gen/s; an
  // elapsed time of zero shows 0.
  const double rate = pass_seconds > 0 ? (generation + 1) / pass_seconds : 0;
  char text[160];
  std::snprintf(text, sizeof text,
                "pass %d  generation %d/%ld  best R-square %.6f  %.0f gen/s  "
                "%.1f s",
                pass_, generation, max_iter_, best, rate,
                seconds(now - run_start_));
  line_.draw(text, now);
}

}  // namespace gepfit
