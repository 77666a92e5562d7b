/*
 * Sets the default thread count, and gives an extended run its own defaults for each option whose
 * letter is missing from `given`.
 */
#include "front/run_settings.h"

#include <omp.h>

namespace gepfit {

int default_threads() {
  int available = omp_get_max_threads();
  // Caps the thread count at 4: 8 available gives 4, and 2 gives 2.
  return available > 4 ? 4 : available;
}

void apply_extended_defaults(run_settings& s) {
  const auto given = [&](char letter) {
    return s.given.find(letter) != std::string::npos;
  };
  if (!given('p')) s.popsize = 200;
  if (!given('i')) s.max_iter = 2000;
  if (!given('h')) s.head_length = 6;
  if (!given('e')) s.r2_target = 0.99999;
  if (!given('b')) s.npass = 1;
}

run_settings default_settings() {
  run_settings settings;
  settings.threads = default_threads();
  return settings;
}

}  // namespace gepfit
