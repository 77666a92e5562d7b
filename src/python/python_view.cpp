/*
 * Wraps the application's reporters so that a run also feeds progress to Python: pass_feed for the
 * classic passes and search_feed for the extended search each forward every event to the reporter
 * they wrap. They also copy improvement lines and each generation's state into the shared
 * progress_feed. python_view hands these wrappers out from passes and search, and found keeps the
 * extended search's front with each formula as text over the input names. The feed and the wrapped
 * reporters are held by reference, so they must outlive the wrappers.
 */
#include "python/python_view.h"

#include <cstdio>
#include <utility>

#include "app/extended_mapping.h"

namespace gepfit {
namespace {

// Passes every event of the passes on, and each improvement and scored
// generation to the feed.
class pass_feed : public pass_reporter {
 public:
  pass_feed(pass_reporter& next, progress_feed& feed)
      : next_(next), feed_(feed) {}

  void pass_started(const pass_settings& settings, int nvars) override {
    // Counted before any improvement of the pass, so the lines name passes from 1.
    ++pass_;
    next_.pass_started(settings, nvars);
  }

  void improved(const pass_settings& settings,
                const pass_improvement& improvement) override {
    next_.improved(settings, improvement);
    char text[96];
    std::snprintf(text, sizeof text, "Pass %d, generation %d: R-square = %.15f",
                  pass_, improvement.generation, improvement.rsquare);
    feed_.add_line(text);
  }

  void decode_failed(const karva_shortfall& shortfall) override {
    next_.decode_failed(shortfall);
  }

  void generation_scored(int generation, double best) override {
    next_.generation_scored(generation, best);
    // Passes have no islands, so the state carries an empty list.
    feed_.set_state(generation, best, {});
  }

  void pass_ended(const pass_settings& settings,
                  bool improved,
                  int generation,
                  double rsquare) override {
    next_.pass_ended(settings, improved, generation, rsquare);
  }

 private:
  pass_reporter& next_;
  progress_feed& feed_;
  int pass_ = 0;
};

// Passes every event of the extended search on, and each improvement (as
// the console's line) and the islands' state to the feed.
class search_feed : public search_reporter {
 public:
  search_feed(search_reporter& next,
              search_options options,
              std::vector<std::string> names,
              progress_feed& feed)
      : next_(next),
        options_(std::move(options)),
        names_(std::move(names)),
        feed_(feed) {}

  void improved(const scored_model& m) override {
    next_.improved(m);
    char head[96];
    std::snprintf(head, sizeof head,
                  "Generation %ld: R-square = %.15f, size %d: ", m.generation,
                  m.model.rsquare, m.size);
    feed_.add_line(head + model_text(m, options_, names_));
  }

  void progressed(long generation,
                  const std::vector<double>& island_best) override {
    next_.progressed(generation, island_best);
    // best is the largest island best: {0.8, 0.93, 0.9} gives 0.93, and with no islands it stays
    // 0.0.
    double best = island_best.empty() ? 0.0 : island_best.front();
    for (const double r : island_best) best = r > best ? r : best;
    feed_.set_state(generation, best, island_best);
  }

  void tick(long generation) noexcept override { next_.tick(generation); }

 private:
  search_reporter& next_;
  const search_options options_;
  const std::vector<std::string> names_;
  progress_feed& feed_;
};

}  // namespace

std::unique_ptr<pass_reporter> python_view::passes(pass_reporter& report,
                                                   bool wanted) {
  // wanted is ignored: the feed wraps the report whether or not the caller wants it.
  static_cast<void>(wanted);
  return std::make_unique<pass_feed>(report, feed_);
}

std::unique_ptr<search_reporter> python_view::search(search_reporter& report) {
  return std::make_unique<search_feed>(report, search_options_for(settings_),
                                       search_input_names(data_), feed_);
}

void python_view::found(const search_result& result,
                        const search_options& settings,
                        const std::vector<std::string>& names) {
  // Cleared first, so a later result replaces the front instead of adding to it.
  front_.clear();
  for (const scored_model& m : result.front) {
    front_.push_back(
        {m.size, m.error, m.model.rsquare, model_text(m, settings, names)});
  }
}

}  // namespace gepfit
