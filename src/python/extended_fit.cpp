// The extended search as gepfit runs it, without its console.
#include <stdexcept>

#include "cli/pass_view.h"
#include "cli/run_record.h"
#include "cli/search_input.h"
#include "islands/extended_search.h"
#include "keyfile/key_file.h"
#include "python/fit_run.h"
#include "python/text_sink.h"

namespace gepfit {
namespace {

search_settings settings_for_search(const run_settings& s,
                                    const stop_flags& f) {
  search_settings x;
  x.genes = s.genes;
  x.head = s.head_length;
  x.constants = s.constants;
  x.tune_steps = s.tune;
  x.islands = s.islands;
  x.popsize = s.popsize;
  x.max_iter = s.max_iter;
  x.npass = s.npass;
  x.r2_target = s.r2_target;
  x.threads = s.threads;
  x.seed = s.seed;
  x.functions1 = s.functions1;
  x.functions2 = s.functions2;
  x.stop = {&f.stop, &f.hurry};
  return x;
}

std::vector<std::string> input_names(const dataset& data) {
  return {data.names.begin() + 1, data.names.end()};
}

std::string formula(const found_model& m,
                    const search_settings& s,
                    const std::vector<std::string>& names) {
  return model_formula(m.model, static_cast<int>(names.size()),
                       s.functions1.c_str(), s.functions2.c_str(),
                       [&](int k) { return names[k]; });
}

// Hands improvements and the islands' state to the feed.
class feed_reporter : public search_reporter {
 public:
  feed_reporter(const search_settings& s,
                const std::vector<std::string>& names,
                progress_feed& feed)
      : s_(s), names_(names), feed_(feed) {}

  void improved(const found_model& m) override {
    char head[96];
    std::snprintf(head, sizeof head,
                  "Generation %ld: R-square = %.15f, size %d: ", m.generation,
                  m.model.rsquare, m.size);
    feed_.add_line(head + formula(m, s_, names_));
  }

  void progressed(long generation,
                  const std::vector<double>& island_best) override {
    double best = island_best.empty() ? 0.0 : island_best.front();
    for (double r : island_best) best = r > best ? r : best;
    feed_.set_state(generation, best, island_best);
  }

 private:
  const search_settings& s_;
  const std::vector<std::string>& names_;
  progress_feed& feed_;
};

run_end end_of(search_end end) {
  switch (end) {
    case search_end::target_reached:
      return run_end::target_reached;
    case search_end::interrupted:
      return run_end::interrupted;
    case search_end::stagnated:
      return run_end::stagnated;
    case search_end::generation_limit:
      break;
  }
  return run_end::iteration_limit;
}

}  // namespace

fit_result fit_extended(const run_settings& settings,
                        const dataset& data,
                        const stop_flags& flags,
                        progress_feed& feed) {
  text_sink why;
  if (!fits_extended_search(data, "the data", why.get())) {
    std::string text = why.text();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    throw std::invalid_argument(text);
  }
  const search_settings search = settings_for_search(settings, flags);
  const std::vector<std::string> names = input_names(data);
  const pass_view view(data);
  feed_reporter report(search, names, feed);
  const search_result found = extended_search(search, view.get(), report);

  fit_result result;
  run_summary summary = describe_run(settings, data);
  summary.end = end_of(found.end);
  summary.search = extended_search_text(settings);
  if (!found.best.model.coefficients.empty()) {
    summary.model_kind = final_model::extended;
    summary.extended = found.best.model;
    result.has_model = true;
  }
  std::string problem;
  result.key = encode_keyfile(data.nvars, 0, nullptr, &problem, &summary);
  for (const found_model& m : found.front) {
    result.front.push_back(
        {m.size, m.error, m.model.rsquare, formula(m, search, names)});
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
    const double* column = inputs + static_cast<std::size_t>(k) * nrows;
    data.columns.emplace_back(column, column + nrows);
  }
  return data;
}

}  // namespace gepfit
