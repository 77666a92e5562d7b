/*
 * Checks a run summary against itself and against a header before it is used. summary_text_error
 * looks for a control byte in the column names, the units, the version and the search options.
 * summary_counts_error compares the summary's parameters with the header's input and record
 * counts. Each returns an empty string when all is well, and otherwise one message for the first
 * problem it finds, so callers test for emptiness.
 */
#include "keyfile/run_summary.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "expr/input_name.h"
#include "expr/limits.h"

namespace gepfit {
namespace {

// Empty when first_control_byte reports no control byte with a negative code; otherwise the
// message names the byte through printable_symbol.
std::string control_error(std::string_view text, const std::string& what) {
  const int code = first_control_byte(text);
  if (code < 0) return "";
  return what + " holds the control byte " +
         printable_symbol(static_cast<char>(code));
}

}  // namespace

std::string summary_text_error(const run_summary& summary) {
  // Columns are numbered from 1 in messages. When several fields are bad, the order of the checks
  // (names, units, version, search) decides which one is reported.
  for (std::size_t i = 0; i < summary.names.size(); ++i) {
    std::string wrong = control_error(
        summary.names[i], "its column name " + std::to_string(i + 1));
    if (!wrong.empty()) return wrong;
  }
  for (std::size_t i = 0; i < summary.units.size(); ++i) {
    std::string wrong = control_error(
        summary.units[i], "the unit of its column " + std::to_string(i + 1));
    if (!wrong.empty()) return wrong;
  }
  std::string wrong = control_error(summary.version, "its program version");
  if (!wrong.empty()) return wrong;
  return control_error(summary.search, "its search options");
}

std::string summary_counts_error(const run_summary& summary,
                                 std::int32_t initial_nvars,
                                 std::int32_t records) {
  const run_parameters& p = summary.parameters;
  // A max_vars below 1 leaves no ceiling to test, so the counts pass unchecked.
  if (p.max_vars < 1) return "";
  std::int32_t inputs = p.max_vars;
  // With names present, the input count is capped at one fewer than the names: max_vars 5 and 4
  // names give 3.
  if (!summary.names.empty()) {
    inputs = std::min<std::int32_t>(
        inputs, static_cast<std::int32_t>(summary.names.size()) - 1);
  }
  const bool exact = !summary.names.empty();
  // With names the header must match exactly; without them, only the ceiling applies. For example,
  // with no names and max_vars 5, a header of 3 passes, while 6 fails with "at most 5".
  if (exact ? initial_nvars != inputs : initial_nvars > inputs) {
    return "the header gives " + std::to_string(initial_nvars) +
           " input variables, but the run summary records a run of " +
           (exact ? "" : "at most ") + std::to_string(inputs);
  }
  // Each pass appends at most one record, so more records than npass cannot come from this run.
  if (records > p.npass) {
    return "the header announces " + std::to_string(records) +
           " records, but the run summary records a run of " +
           std::to_string(p.npass) + " passes, each appending one at most";
  }
  return "";
}

}  // namespace gepfit
