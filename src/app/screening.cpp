/*
 * Screens the inputs before any search: it fits the target against each input alone by GSL least
 * squares and prints each R-square. When one input strictly beats the target, it reports that
 * input and the run ends there. screening_summary turns the winning fit into the key file's
 * summary.
 */
#include "app/screening.h"

#include <gsl/gsl_fit.h>
#include <gsl/gsl_statistics_double.h>

#include "app/input_name.h"
#include "app/run_record.h"
#include "expr/limits.h"

namespace gepfit {
namespace {

void report_best(const run_settings& s,
                 const single_fit& best,
                 std::FILE* out) {
  std::fprintf(out,
               "R-square target %.3f can be met by single-variable "
               "regression:\n",
               s.r2_target);
  std::fprintf(out, "target ~ %f*%s + (%f),\t R-square = %.3f\n", best.slope,
               place_name(terminal_index(best.letter), s.extended).c_str(),
               best.intercept, best.rsquare);
  std::fprintf(out,
               "Increase the R-square target using -e option, or remove the "
               "correlated input variable.\n");
}

}  // namespace

std::optional<single_fit> screen_variables(const run_settings& s,
                                           const dataset& data,
                                           std::FILE* out) {
  const std::size_t n = static_cast<std::size_t>(data.nrows);
  // R-square is 1 minus the residual sum of squares over this total: sumsq 2 and tss 10 give 0.8.
  // A constant target makes tss zero and the R-square NaN or minus infinity, so it never wins.
  const double tss = gsl_stats_tss(data.target.data(), 1, n);
  // Only a strictly greater value replaces the best, so a NaN never wins,
  // a tie keeps the earlier letter, and equalling the target is not enough.
  single_fit best{s.r2_target};
  std::fprintf(out, "R-square of each input variable:\n");
  for (int k = 0; k < data.nvars; ++k) {
    double c0, c1, cov00, cov01, cov11, sumsq;
    gsl_fit_linear(data.columns[k].data(), 1, data.target.data(), 1, n, &c0,
                   &c1, &cov00, &cov01, &cov11, &sumsq);
    const double rsquare = 1 - sumsq / tss;
    const char letter = terminal_letter(k);
    std::fprintf(out, "%s: %.3f ", place_name(k, s.extended).c_str(), rsquare);
    // GSL's fit is Y = c0 + c1 X, so c0 fills intercept and c1 fills slope in the field order of
    // single_fit.
    if (rsquare > best.rsquare) best = {rsquare, letter, c0, c1};
  }
  std::fprintf(out, "\n");
  // A letter still 0 means no input beat the target, so the search goes on.
  if (best.letter == 0) return std::nullopt;
  report_best(s, best, out);
  return best;
}

run_summary screening_summary(const run_settings& settings,
                              const dataset& data,
                              const single_fit& fit) {
  run_summary summary = describe_run(settings, data);
  summary.end = run_end::screening;
  summary.model_kind = final_model::screening;
  // The model's gene is the single letter of the winning input.
  summary.model = {fit.intercept, fit.slope, 1, std::string(1, fit.letter),
                   fit.rsquare};
  return summary;
}

}  // namespace gepfit
