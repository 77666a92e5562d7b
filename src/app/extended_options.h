#ifndef GEPFIT_APP_EXTENDED_OPTIONS_H_
#define GEPFIT_APP_EXTENDED_OPTIONS_H_

#include "islands/search.h"

namespace gepfit {

// A long option of the extended search that takes a whole number: the
// search option it sets, whose default and range the island search
// declares, and the words --help gives it. The scanner, the help screen,
// the settings' defaults and the key file's search text all read these,
// so they cannot disagree with the search.
struct count_option {
  const char* name;
  const option_range& range;
  int search_options::*setting;
  const char* about;  // --help text before the range
  const char* after;  // --help text after the default

  int fallback() const { return search_options{}.*setting; }
};

inline constexpr count_option k_genes_option{
    "genes", k_genes_range, &search_options::genes, "Genes per chromosome", ""};
inline constexpr count_option k_islands_option{
    "islands", k_islands_range, &search_options::islands, "Islands", ""};
inline constexpr count_option k_constants_option{
    "constants", k_constants_range, &search_options::constants,
    "Numbers per gene", "; 0 for none"};
inline constexpr count_option k_tune_option{
    "tune", k_tune_steps_range, &search_options::tune_steps,
    "Levenberg-Marquardt iterations on constants",
    ";\n               0 for none"};
inline constexpr count_option k_transforms_option{
    "transforms", k_transforms_range, &search_options::transforms,
    "Searches of y/m(x), 1/y, y^2, 1/y^2 and ln|y|, short ones\n"
    "               first, beside the target's",
    "; 0 for none"};

}  // namespace gepfit

#endif  // GEPFIT_APP_EXTENDED_OPTIONS_H_
