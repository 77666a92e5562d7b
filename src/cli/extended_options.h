#ifndef GEPFIT_CLI_EXTENDED_OPTIONS_H_
#define GEPFIT_CLI_EXTENDED_OPTIONS_H_

namespace gepfit {

// A long option of the extended search that takes a whole number: its
// range and default, and the words --help gives it. The scanner, the help
// screen, the settings' defaults and the key file's search text all read
// these, so they cannot disagree.
struct count_option {
  const char* name;
  int low;
  int high;
  int fallback;       // the default
  const char* about;  // --help text before the range
  const char* after;  // --help text after the default
};

inline constexpr count_option k_genes_option{
    "genes", 1, 16, 6, "Genes per chromosome", ""};
inline constexpr count_option k_islands_option{"islands", 1,         64,
                                               4,         "Islands", ""};
inline constexpr count_option k_constants_option{
    "constants", 0, 100, 10, "Numbers per gene", "; 0 for none"};
inline constexpr count_option k_tune_option{
    "tune",
    0,
    1000,
    20,
    "Levenberg-Marquardt iterations on constants",
    ";\n               0 for none"};

// What the extended search puts in place of the short options the command
// line does not give.
struct extended_short_defaults {
  int popsize = 200;           // -p, per island
  long max_iter = 2000;        // -i, generations per pass
  int head_length = 6;         // -h
  double r2_target = 0.99999;  // -e
  int npass = 1;               // -b
};

inline constexpr extended_short_defaults k_extended_defaults{};

}  // namespace gepfit

#endif  // GEPFIT_CLI_EXTENDED_OPTIONS_H_
