/*
 * Turns the verdict of check_search_input into one line on `out`. Only a verdict with no fault
 * returns true; every fault prints its message, breaks out of the switch and returns false. An
 * input that is not finite is named by its header name when one exists, through input_name and
 * console_name.
 */
#include "app/search_input.h"

#include "app/input_name.h"
#include "data/input_check.h"
#include "expr/input_name.h"

namespace gepfit {

bool fits_extended_search(const dataset& data,
                          const std::string& path,
                          std::FILE* out) {
  const input_verdict verdict = check_search_input(data);
  switch (verdict.fault) {
    case input_fault::none:
      return true;
    case input_fault::too_few_rows:
      std::fprintf(out,
                   "The extended search needs at least 2 rows; %s has %d.\n",
                   path.c_str(), data.nrows);
      break;
    case input_fault::target_not_finite:
      std::fprintf(out, "The target is not a finite number in row %d.\n",
                   verdict.row);
      break;
    case input_fault::input_not_finite:
      // The column comes from the verdict, so the message names the same input that the check
      // stopped at.
      std::fprintf(out,
                   "Input %s is not a finite number in row %d; the extended "
                   "search needs every value finite.\n",
                   console_name(input_name(data, verdict.column)).c_str(),
                   verdict.row);
      break;
    // A constant target is refused here, before any fit could divide by its zero spread.
    case input_fault::constant_target:
      std::fprintf(out,
                   "The target has the same value in every row: there is "
                   "nothing to fit.\n");
      break;
    case input_fault::target_out_of_range:
      std::fprintf(out,
                   "The target's spread is out of the range of double "
                   "precision; rescale the target.\n");
      break;
  }
  return false;
}

}  // namespace gepfit
