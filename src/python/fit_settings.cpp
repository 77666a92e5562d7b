#include "python/fit_settings.h"

#include <stdexcept>

#include "app/extended_mapping.h"
#include "app/options.h"
#include "expr/constant_symbol.h"
#include "expr/limits.h"
#include "python/text_sink.h"

namespace gepfit {
namespace {

// Sets `field` from `value` when the parameter was given, noting the
// command-line letter that gives it, so the extended search's defaults
// take the place of the others only.
template <typename T, typename U>
void take(const std::optional<T>& value,
          U& field,
          char letter,
          run_settings& s) {
  if (!value) return;
  field = *value;
  s.given.push_back(letter);
}

template <typename T>
void take_search(const std::optional<T>& value, int& field, run_settings& s) {
  if (!value) return;
  field = *value;
  s.search_options_given = true;
}

// A function set of the extended search may hold no symbol its genes
// read as a terminal: an input's letter or the constant.
void check_functions(const std::string& symbols, const char* parameter) {
  for (const char symbol : symbols) {
    const int k = terminal_index(symbol);
    if (symbol == k_constant_symbol || (k >= 0 && k < k_max_file_vars)) {
      throw std::invalid_argument(
          std::string(parameter) +
          " must not hold an input's letter or the constant '?' in the "
          "extended search, got " +
          symbols);
    }
  }
}

}  // namespace

run_settings settings_for_fit(const fit_parameters& p) {
  run_settings s = default_settings();
  s.extended = p.extended;
  s.max_vars = p.nvars;
  s.max_rows = p.nrows;
  s.given = "vn";
  s.threads = p.threads;
  // The console text of a fit is only read for a failure's message.
  s.verbose = 0;
  s.progress = false;
  take(p.population, s.popsize, 'p', s);
  take(p.generations, s.max_iter, 'i', s);
  take(p.head_length, s.head_length, 'h', s);
  take(p.passes, s.npass, 'b', s);
  take(p.target, s.r2_target, 'e', s);
  take(p.seed, s.seed, 's', s);
  take(p.functions1, s.functions1, 'o', s);
  take(p.functions2, s.functions2, 'O', s);
  take_search(p.genes, s.genes, s);
  take_search(p.islands, s.islands, s);
  take_search(p.constants, s.constants, s);
  take_search(p.tune, s.tune, s);
  take_search(p.transforms, s.transforms, s);
  if (p.time) s.time_limit = *p.time;
  if (s.extended) apply_extended_defaults(s);

  // The command line's own checks, which Python's make unreachable.
  text_sink why;
  if (!check_settings(s, why.get())) throw std::invalid_argument(why.text());
  if (s.extended) {
    check_functions(s.functions1, "functions1");
    check_functions(s.functions2, "functions2");
    std::string problem;
    if (!search_options_for(s).validate(&problem)) {
      throw std::invalid_argument(problem);
    }
  }
  return s;
}

}  // namespace gepfit
