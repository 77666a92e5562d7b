// The extended search as gepfit runs it, without its console.
#include <stdexcept>

#include "app/columns_view.h"
#include "app/extended_mapping.h"
#include "app/run_record.h"
#include "app/search_input.h"
#include "islands/search.h"
#include "keyfile/key_file.h"
#include "python/fit_run.h"
#include "python/text_sink.h"

namespace gepfit {
namespace {

// Hands improvements and the islands' state to the feed.
class feed_reporter : public search_reporter {
 public:
  // Keeps references only: the options, names and feed must outlive the reporter, as the locals of
  // fit_extended do.
  feed_reporter(const search_options& s,
                const std::vector<std::string>& names,
                progress_feed& feed)
      : s_(s), names_(names), feed_(feed) {}

  void improved(const scored_model& m) override {
    char head[96];
    // snprintf cuts the head at 95 characters; the model's text is joined after it, uncut.
    std::snprintf(head, sizeof head,
                  "Generation %ld: R-square = %.15f, size %d: ", m.generation,
                  m.model.rsquare, m.size);
    feed_.add_line(head + model_text(m, s_, names_));
  }

  void progressed(long generation,
                  const std::vector<double>& island_best) override {
    // The best R-square over all islands, 0 when none are given: {0.91, 0.97, 0.95} gives 0.97.
    double best = island_best.empty() ? 0.0 : island_best.front();
    for (double r : island_best) best = r > best ? r : best;
    feed_.set_state(generation, best, island_best);
  }

 private:
  const search_options& s_;
  const std::vector<std::string>& names_;
  progress_feed& feed_;
};

}  // namespace

fit_result fit_extended(const run_settings& settings,
                        const dataset& data,
                        const stop_flags& flags,
                        progress_feed& feed) {
  text_sink why;
  // The same check gepfit makes after reading its file; its message, without the final newline,
  // becomes the exception's text.
  if (!fits_extended_search(data, "the data", why.get())) {
    std::string text = why.text();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    throw std::invalid_argument(text);
  }
  // The search reads both flags, so a first and second stop request from Python reach it.
  const search_options search =
      search_options_for(settings, {&flags.stop, &flags.hurry});
  const std::vector<std::string> names = search_input_names(data);
  const columns_view view(data);
  feed_reporter report(search, names, feed);
  const search_result found = run_search(search, view.get(), report);

  fit_result result;
  run_summary summary = extended_summary(settings, data, found);
  // A best model with no coefficients counts as none found.
  result.has_model = !found.best.model.coefficients.empty();
  std::string problem;
  // The key holds no chain of passes, only the summary of the search.
  result.key = encode_keyfile(data.nvars, 0, nullptr, &problem, &summary);
  // Each front entry keeps its size, error, R-square and the model as text.
  for (const scored_model& m : found.front) {
    result.front.push_back(
        {m.size, m.error, m.model.rsquare, model_text(m, search, names)});
  }
  return result;
}

dataset fit_dataset(const double* inputs,
                    const double* target,
                    int nrows,
                    int nvars,
                    std::vector<std::string> names) {
  dataset data;
  data.nrows = nrows;
  data.nvars = nvars;
  data.ncols = nvars + 1;
  data.has_header = true;
  data.names = std::move(names);
  data.target.assign(target, target + nrows);
  data.columns.reserve(nvars);
  for (int k = 0; k < nvars; ++k) {
    // Column k starts k·nrows values in: with nrows 3, column 1 is inputs[3] to inputs[5]. The
    // size_t cast keeps the product out of int's range.
    const double* column = inputs + static_cast<std::size_t>(k) * nrows;
    data.columns.emplace_back(column, column + nrows);
  }
  return data;
}

}  // namespace gepfit
