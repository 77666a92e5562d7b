/*
 * Checks search options before a run: problem_of tests them in a fixed order and returns the
 * message of the first check that fails, or an empty string when all pass, and validate turns that
 * into a yes or no. When several options are wrong, only the first in this order is reported.
 */
#include <chrono>
#include <limits>
#include <string>

#include "expr/limits.h"
#include "islands/search.h"
#include "model/linear_model.h"

namespace gepfit {
namespace {

// Lets the parsimony check refuse infinity along with negatives and NaN.
constexpr double k_infinity = std::numeric_limits<double>::infinity();

// A NaN is out of range too.
bool in_unit_range(double value) { return value >= 0 && value <= 1; }

std::string range_text(const option_range& r) {
  return std::to_string(r.low) + " to " + std::to_string(r.high);
}

// Why the search cannot run these options; empty when it can.
std::string problem_of(const search_options& s) {
  // Each check returns at once, so later options are not looked at once one fails.
  if (!k_genes_range.contains(s.genes)) {
    return "genes must be " + range_text(k_genes_range);
  }
  if (s.head < 1 || s.head > k_max_head) {
    return "the head must hold 1 to " + std::to_string(k_max_head) + " symbols";
  }
  if (!k_constants_range.contains(s.constants)) {
    return "constants must be " + range_text(k_constants_range);
  }
  // Too few chromosomes and a bad island count share one message, so it names both.
  if (!k_islands_range.contains(s.islands) || s.popsize < 2) {
    return "islands must be " + range_text(k_islands_range) +
           ", of two chromosomes at least";
  }
  if (!k_tune_steps_range.contains(s.tune_steps)) {
    return "tuning steps must be " + range_text(k_tune_steps_range);
  }
  if (!k_transforms_range.contains(s.transforms)) {
    return "functions of the target must be " + range_text(k_transforms_range);
  }
  if (s.npass < 0) return "the passes must not be negative";
  // Both a negative limit and one past the longest allowed are refused; zero passes this check.
  if (s.time_limit.count() < 0 || s.time_limit > k_longest_time_limit) {
    return "the time limit must be 0 to " +
           std::to_string(k_longest_time_limit.count()) + " seconds (a year)";
  }
  if (!in_unit_range(s.r2_target)) return "the R-square target must be 0 to 1";
  if (s.threads < 1) return "a thread at least must run";
  if (s.migration_interval < 1) {
    return "a migration interval must be a generation at least";
  }
  if (s.tournament < 1) return "a tournament must hold a chromosome";
  if (s.restart_after < 0 || s.polish < 0 || s.patience < 0 ||
      s.tune_count < 0) {
    return "restarts, polishing, patience and tuning must not be negative";
  }
  // Written as a negated conjunction so a NaN, which fails every comparison, is refused too.
  if (!(s.parsimony >= 0 && s.parsimony < k_infinity)) {
    return "parsimony must be finite and not negative";
  }
  const variation_rates& r = s.rates;
  for (const double rate :
       {r.mutation, r.inversion, r.is_transposition, r.ris_transposition,
        r.gene_transposition, r.one_point, r.two_point, r.gene_recombination,
        r.domain_inversion, r.domain_transposition, r.constant_mutation}) {
    // The message does not say which of the eleven rates is out of range.
    if (!in_unit_range(rate)) return "every rate must be 0 to 1";
  }
  if (s.functions1.empty() || s.functions2.empty()) {
    return "a function set is empty";
  }
  // A constant symbol in the head's functions would be drawn there even
  // with constants off, and read numbers a gene does not have.
  if ((s.functions1 + s.functions2).find(k_constant_symbol) !=
      std::string::npos) {
    return std::string("the function sets hold the constant symbol ") +
           k_constant_symbol;
  }
  return {};
}

}  // namespace

bool search_options::validate(std::string* why) const {
  std::string problem = problem_of(*this);
  // When why is given, it is overwritten even on success, with the empty string.
  if (why != nullptr) *why = problem;
  return problem.empty();
}

}  // namespace gepfit
