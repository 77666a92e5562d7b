#ifndef GEPFIT_APP_RUN_SETTINGS_H_
#define GEPFIT_APP_RUN_SETTINGS_H_

#include <string>

#include "app/extended_options.h"
#include "classic/pass.h"
#include "data/fields.h"
#include "expr/limits.h"

namespace gepfit {

// The parsed command line: one record for the whole run.
struct run_settings {
  int max_vars = 26;                              // -v
  std::string functions1 = k_default_functions1;  // -o, 1 to 10 symbols
  std::string functions2 = k_default_functions2;  // -O, 1 to 10 symbols
  long max_iter = 10000;                          // -i, within the 32-bit range
  int max_rows = 10000;                           // -n
  int head_length = 5;                            // -h
  double cutoff = 0.1;                            // -c
  double r2_target = 0.95;                        // -e
  double mutation = 0.5;                          // -m
  double crossover = 0.4;                         // -x
  double inversion = 0.1;                         // -X
  int popsize = 100;                              // -p
  int npass = 3;                                  // -b
  int verbose = 1;                                // -q
  int threads = 1;                                // -t; see default_threads()
  int seed = 8888;                                // -s
  bool has_infile = false;
  std::string infile;  // first positional argument ("" for a lone '-')
  bool has_outfile = false;
  std::string outfile;  // second positional argument
  std::string delimiters = k_field_delimiters;
  // How the passes score their generations (see pass_settings); every way
  // gives the same run, and tests compare them.
  bool reuse_scores = true;
  generation_scorer* scorer = nullptr;
  bool progress = true;  // a progress line when standard error is a terminal

  // Which search the run makes, and the extended search's own settings.
  bool extended = false;                          // --search=extended
  int genes = k_genes_option.fallback();          // --genes
  int islands = k_islands_option.fallback();      // --islands
  int constants = k_constants_option.fallback();  // --constants, per gene
  int tune = k_tune_option.fallback();  // --tune, Levenberg-Marquardt steps
  int transforms = k_transforms_option.fallback();  // --transforms
  double time_limit = 0;  // --time, in seconds; 0 for none
  // The letters of the short options the command line gave, so that a
  // search can put its own defaults in place of the others.
  std::string given;
  bool search_options_given = false;  // any of the five above
  // The extended search's checkpoint, written at every migration point,
  // and the one it goes on from; empty: none.
  std::string checkpoint;  // --checkpoint=FILE
  std::string resume;      // --resume=FILE
};

// A long option of the extended search and the setting it fills.
struct count_field {
  const count_option& option;
  int run_settings::*field;
};

// The extended search's whole-number long options, in the order --help
// lists them and the key file's search text names them.
inline constexpr count_field k_count_fields[] = {
    {k_genes_option, &run_settings::genes},
    {k_islands_option, &run_settings::islands},
    {k_constants_option, &run_settings::constants},
    {k_tune_option, &run_settings::tune},
    {k_transforms_option, &run_settings::transforms},
};

// Whether the command line gave the short option `letter`.
bool option_given(const run_settings& settings, char letter);

// The extended search's defaults (search_options's) for the short
// options the command line did not give; with a time limit, no generation
// limit unless -i gives one.
void apply_extended_defaults(run_settings& settings);

// The options that chose the extended search and its settings, as the key
// file's summary records them: "--search=extended --genes=6 ...".
std::string extended_search_text(const run_settings& settings);

// The smaller of the OpenMP runtime's thread count and 4.
int default_threads();

// The built-in defaults, threads included.
run_settings default_settings();

}  // namespace gepfit

#endif  // GEPFIT_APP_RUN_SETTINGS_H_
