/*
 * Connects the run settings to the island search: it builds the search's options, turns its result
 * into the run summary, and renders models and what they were found as for the console. Inputs are
 * named once by search_input_names. The text functions then look up each variable number in that
 * list, so it must hold a name for every input.
 */
#include "app/extended_mapping.h"

#include <chrono>
#include <cmath>
#include <cstdint>

#include "app/input_name.h"
#include "app/run_record.h"
#include "expr/input_name.h"
#include "model/linear_model.h"
#include "model/target_function.h"
#include "simplify/compact_formula.h"

namespace gepfit {
namespace {

// Maps the search's end to the run's; generation_limit falls through to iteration_limit, and so
// does any value outside the listed cases.
run_end end_of(search_end end) {
  switch (end) {
    case search_end::target_reached:
      return run_end::target_reached;
    case search_end::interrupted:
      return run_end::interrupted;
    case search_end::stagnated:
      return run_end::stagnated;
    case search_end::time_limit:
      return run_end::time_limit;
    case search_end::generation_limit:
      break;
  }
  return run_end::iteration_limit;
}

}  // namespace

search_options search_options_for(const run_settings& s) {
  search_options x;
  x.genes = s.genes;
  x.head = s.head_length;
  x.constants = s.constants;
  x.tune_steps = s.tune;
  x.transforms = s.transforms;
  x.islands = s.islands;
  x.popsize = s.popsize;
  x.max_iter = s.max_iter;
  x.npass = s.npass;
  // Whole nanoseconds: at most a year's, as the scanner allows.
  x.time_limit = std::chrono::nanoseconds(
      static_cast<std::int64_t>(std::ceil(s.time_limit * 1e9)));
  x.r2_target = s.r2_target;
  x.threads = s.threads;
  x.seed = s.seed;
  x.functions1 = s.functions1;
  x.functions2 = s.functions2;
  return x;
}

run_summary extended_summary(const run_settings& settings,
                             const dataset& data,
                             const search_result& result) {
  run_summary summary = describe_run(settings, data);
  summary.end = end_of(result.end);
  summary.search = extended_search_text(settings);
  // A best model with no coefficients counts as none found, and the summary keeps what
  // describe_run gave it.
  if (!result.best.model.coefficients.empty()) {
    summary.model_kind = final_model::extended;
    summary.extended = result.best.model;
    summary.found_as = result.best.found_as;
    summary.validation_rows = result.validation_rows;
    summary.validation_rsquare = result.validation_rsquare;
  }
  return summary;
}

std::vector<std::string> search_input_names(const dataset& data) {
  std::vector<std::string> names;
  for (int k = 0; k < data.nvars; ++k) {
    names.push_back(console_name(input_name(data, k)));
  }
  return names;
}

std::string model_text(const scored_model& m,
                       const search_options& s,
                       const std::vector<std::string>& names) {
  // The number of names is passed as the number of variables, and each variable is written by its
  // name from the list.
  return compact_formula(m.model, static_cast<int>(names.size()),
                         s.functions1.c_str(), s.functions2.c_str(),
                         [&](int k) { return names[k]; });
}

std::string found_as_text(const scored_model& m,
                          const dataset& data,
                          const std::vector<std::string>& names) {
  if (!m.found_as) return "";
  // The target is called by the header's first name when there is one, else "y".
  const std::string target =
      data.has_header && !data.names.empty() ? data.names[0] : "y";
  return target_function_text(*m.found_as, target,
                              [&](int k) { return names[k]; });
}

std::string scored_model_text(const scored_model& m,
                              const search_options& s,
                              const std::vector<std::string>& names) {
  // Gives the model through model_formula, with the same arguments that model_text hands to
  // compact_formula.
  return model_formula(m.model, static_cast<int>(names.size()),
                       s.functions1.c_str(), s.functions2.c_str(),
                       [&](int k) { return names[k]; });
}

}  // namespace gepfit
