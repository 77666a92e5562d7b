#ifndef GEPFIT_APP_EXTENDED_CONSOLE_H_
#define GEPFIT_APP_EXTENDED_CONSOLE_H_

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/extended_mapping.h"
#include "app/run_view.h"
#include "data/dataset.h"
#include "islands/search.h"

namespace gepfit {

// Prints the improvements and, where the front end keeps one, a status
// line of the generation and the islands' best R-squares that it erases
// before every printed line, redrawn by time while the islands evolve.
class extended_console : public search_reporter {
 public:
  extended_console(const search_options& s,
                   const dataset& data,
                   const std::vector<std::string>& names,
                   int verbose,
                   std::FILE* out,
                   std::unique_ptr<status_line> line)
      : s_(s),
        data_(data),
        names_(names),
        verbose_(verbose),
        out_(out),
        line_(std::move(line)) {}

  void improved(const scored_model& m) override {
    if (verbose_ < 1) return;
    if (line_) line_->erase();
    if (m.found_as) {
      std::fprintf(out_,
                   "Generation %ld: R-square = %.15f, size %d, found as a "
                   "law of %s: %s\n",
                   m.generation, m.model.rsquare, m.size,
                   found_as_text(m, data_, names_).c_str(),
                   model_text(m, s_, names_).c_str());
    } else {
      std::fprintf(out_, "Generation %ld: R-square = %.15f, size %d: %s\n",
                   m.generation, m.model.rsquare, m.size,
                   model_text(m, s_, names_).c_str());
    }
    std::fflush(out_);
  }

  void progressed(long generation,
                  const std::vector<double>& island_best) override {
    if (!line_) return;
    islands_.clear();
    best_ = island_best.front();
    for (double r : island_best) {
      if (r > best_) best_ = r;
      char text[32];
      std::snprintf(text, sizeof text, " %.4f", r);
      islands_ += text;
    }
    tick(generation);
  }

  void tick(long generation) noexcept override {
    if (!line_) return;
    const auto now = status_line::clock::now();
    if (!line_->due(now)) return;
    try {
      draw(generation, now);
    } catch (...) {
      // Out of memory for a status line: skip this drawing.
    }
  }

 private:
  void draw(long generation, status_line::clock::time_point now) {
    // Out of the generations of the run, when they are limited.
    char limit[32] = "";
    if (s_.max_iter >= 0)
      std::snprintf(limit, sizeof limit, "/%ld", s_.max_iter);
    char head[128];
    std::snprintf(head, sizeof head,
                  "generation %ld%s  best R-square %.6f  islands", generation,
                  limit, best_);
    char tail[32];
    std::snprintf(tail, sizeof tail, "  %.1f s",
                  std::chrono::duration<double>(now - start_).count());
    line_->draw(head + islands_ + tail, now);
  }

  const search_options& s_;
  const dataset& data_;
  const std::vector<std::string>& names_;
  int verbose_;
  std::FILE* out_;
  std::unique_ptr<status_line> line_;  // null: none
  status_line::clock::time_point start_ = status_line::clock::now();
  double best_ = 0;      // the islands' best R-square at the last report
  std::string islands_;  // each island's best at the last report
};

}  // namespace gepfit

#endif  // GEPFIT_APP_EXTENDED_CONSOLE_H_
