/*
 * Helpers over the parsed command line: the default thread count, which short options were given,
 * the extended search's defaults for those that were not, and the text that records the extended
 * options in the key file.
 */
#include "app/run_settings.h"

#include <omp.h>

#include <cstdio>

namespace gepfit {

int default_threads() {
  int available = omp_get_max_threads();
  // Caps at 4: 16 available threads give 4, and 2 give 2.
  return available > 4 ? 4 : available;
}

bool option_given(const run_settings& s, char letter) {
  return s.given.find(letter) != std::string::npos;
}

void apply_extended_defaults(run_settings& s) {
  const auto given = [&](char letter) { return option_given(s, letter); };
  const search_options d;  // the search's defaults
  if (!given('p')) s.popsize = d.popsize;
  // With a time limit and no -i, max_iter becomes -1, meaning no generation limit.
  if (!given('i')) s.max_iter = s.time_limit > 0 ? -1 : d.max_iter;
  if (!given('h')) s.head_length = d.head;
  if (!given('e')) s.r2_target = d.r2_target;
  if (!given('b')) s.npass = d.npass;
}

std::string extended_search_text(const run_settings& s) {
  std::string text = "--search=extended";
  for (const count_field& c : k_count_fields) {
    // s.*c.field reads the setting each entry names, giving for example " --genes=6".
    text +=
        std::string(" --") + c.option.name + "=" + std::to_string(s.*c.field);
  }
  if (s.time_limit > 0) {
    char seconds[48];
    // %.17g keeps enough digits to read the same double back: 1.5 prints as " --time=1.5".
    std::snprintf(seconds, sizeof seconds, " --time=%.17g", s.time_limit);
    text += seconds;
  }
  return text;
}

run_settings default_settings() {
  run_settings settings;
  settings.threads = default_threads();
  return settings;
}

}  // namespace gepfit
