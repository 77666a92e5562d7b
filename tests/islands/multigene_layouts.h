#ifndef GEPFIT_TESTS_EVOLVE_MULTIGENE_LAYOUTS_H_
#define GEPFIT_TESTS_EVOLVE_MULTIGENE_LAYOUTS_H_

#include <string>

#include "expr/limits.h"
#include "islands/internal/multigene.h"

namespace gepfit::testing {

// A layout of the extended search's chromosomes, named for traces.
struct layout_case {
  const char* name;
  int genes;
  int head;
  int constants;
  int nvars;
  const char* functions1;
  const char* functions2;

  multigene_layout layout() const {
    multigene_layout l;
    l.genes = genes;
    l.head = head;
    l.constants = constants;
    l.nvars = nvars;
    l.functions1 = functions1;
    l.functions2 = functions2;
    return l;
  }
};

// From one gene with a head of one to six genes with a head of eight; with
// and without constants; the default function sets, small ones, symbols
// that have no operation, and function letters that name variables.
inline constexpr layout_case k_layouts[] = {
    {"one gene, head 1", 1, 1, 10, 1, k_default_functions1,
     k_default_functions2},
    {"two genes, head 3, no constants", 2, 3, 0, 2, k_default_functions1,
     k_default_functions2},
    {"four genes, head 6", 4, 6, 10, 3, k_default_functions1,
     k_default_functions2},
    {"six genes, head 8", 6, 8, 10, 2, k_default_functions1,
     k_default_functions2},
    {"six genes, head 2, no constants", 6, 2, 0, 1, k_default_functions1,
     k_default_functions2},
    {"small sets", 3, 5, 10, 2, "Q", "+-"},
    {"symbols without an operation", 5, 7, 10, 3, "BQ", "Z%+"},
    {"function letters that name variables", 2, 4, 10, 2, "Ab", "a/"},
};

}  // namespace gepfit::testing

#endif  // GEPFIT_TESTS_EVOLVE_MULTIGENE_LAYOUTS_H_
