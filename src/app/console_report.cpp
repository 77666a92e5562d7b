/*
 * Turns a pass's events into lines on the reporter's stream, gated by the verbose setting.
 * pass_started prints the settings header, improved prints each better tree with its R-square, and
 * pass_ended prints the closing line. decode_failed prints whatever the verbose setting, since it
 * never looks at it. The header and each improvement are flushed at once so they show while the
 * pass runs.
 */
#include "app/console_report.h"

#include <cstring>
#include <string>

#include "expr/render.h"

namespace gepfit {

void console_reporter::pass_started(const pass_settings& s, int nvars) {
  if (s.verbose < 1) return;
  const int n_functions =
      static_cast<int>(std::strlen(s.functions1) + std::strlen(s.functions2));
  std::fprintf(out_, "# terminals = %d, # functions = %d, Head Length = %d\n",
               nvars, n_functions, s.head_length);
  std::fprintf(out_, "1-operand functions: %s, 2-operand functions: %s\n",
               s.functions1, s.functions2);
  std::fprintf(out_,
               "Crossover = %.3f, Inversion = %.3f, Mutation = %.3f, "
               "Cutoff = %.3f\n",
               s.crossover, s.inversion, s.mutation, s.cutoff);
  std::fprintf(out_, "Max iter = %ld, Popsize = %d, R-square target = %.3f\n",
               s.max_iter, s.popsize, s.r2_target);
  std::fflush(out_);
}

void console_reporter::decode_failed(const karva_shortfall& shortfall) {
  std::fputs(shortfall_text(shortfall).c_str(), out_);
}

void console_reporter::improved(const pass_settings& s,
                                const pass_improvement& i) {
  if (s.verbose < 1) return;
  std::fprintf(out_, "Iter %d: ", i.generation);
  std::fputs(et_text(i.tree, i.terminals, s.functions1, s.functions2).c_str(),
             out_);
  std::fprintf(out_, "\t R-square = %.3f\n", i.rsquare);
  // Only verbose equal to 2 adds the whole gene and the tree outline; any other value of at least
  // 1 prints as 1 does.
  if (s.verbose == 2) {
    // The gene is taken by its length, not up to a terminating zero, so it is copied into a string
    // of exactly gene_length characters before it is printed with %s.
    const std::string gene_text(i.gene,
                                static_cast<std::size_t>(i.gene_length));
    std::fprintf(out_, "%s\n", gene_text.c_str());
    std::fputs(et_outline(i.tree).c_str(), out_);
  }
  std::fflush(out_);
}

void console_reporter::pass_ended(const pass_settings& s,
                                  bool converged,
                                  int generation,
                                  double rsquare) {
  if (s.verbose < 1) return;
  // When the target was missed, the closing line gives the target and the generation reached
  // instead of an R-square.
  if (converged) {
    std::fprintf(out_, "Converged at iteration %d, R-square = %.3f \n",
                 generation, rsquare);
  } else {
    std::fprintf(out_,
                 "Cannot meet the R-square target of %.3f in %d "
                 "iterations.\n",
                 s.r2_target, generation);
  }
}

}  // namespace gepfit
