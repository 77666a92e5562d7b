#include <string>

#include "islands/search.h"
#include "model/linear_model.h"

namespace gepfit {
namespace {

std::string range_text(const option_range& r) {
  return std::to_string(r.low) + " to " + std::to_string(r.high);
}

// Why the search cannot run these options; empty when it can.
std::string problem_of(const search_options& s) {
  if (!k_genes_range.holds(s.genes)) {
    return "genes must be " + range_text(k_genes_range);
  }
  if (s.head < 1) return "the head must hold a symbol";
  if (!k_constants_range.holds(s.constants)) {
    return "constants must be " + range_text(k_constants_range);
  }
  if (!k_islands_range.holds(s.islands) || s.popsize < 1) {
    return "islands must be " + range_text(k_islands_range) +
           ", with a chromosome at least";
  }
  if (!k_tune_steps_range.holds(s.tune_steps)) {
    return "tuning steps must be " + range_text(k_tune_steps_range);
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
  if (why != nullptr) *why = problem;
  return problem.empty();
}

}  // namespace gepfit
