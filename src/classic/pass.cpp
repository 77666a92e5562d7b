/*
 * Runs one pass of the evolution. It builds a random population, then loops: it scores the
 * generation with the fast evaluator or the caller's scorer, sorts the scores best first, and
 * records any improvement beyond a margin. It stops on the R-square target, the iteration limit or
 * a stop request; otherwise it selects and varies the next generation. The reporter hears each
 * step on the calling thread, and record_improvement decodes the winning gene before the
 * population changes.
 */
#include "classic/pass.h"

#include <gsl/gsl_statistics_double.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "classic/fitness.h"
#include "classic/fitness_evaluator.h"
#include "classic/operators.h"
#include "classic/population.h"
#include "classic/selection.h"
#include "expr/gene_alphabet.h"
#include "expr/karva.h"
#include "kernels/thread_team.h"

namespace gepfit {
namespace {

constexpr double k_improvement_margin = 0.0005;

// Records the generation's best (fits[0]) into `best` and reports it.
void record_improvement(const pass_settings& s,
                        const data_columns& data,
                        const population& pop,
                        const fit_record& top,
                        int generation,
                        scaled_gene& best,
                        pass_reporter& report) {
  const char* gene = pop.chromosome(top.index);
  const int gene_length = static_cast<int>(pop.gene_length());
  int used = 0;
  et_ptr tree = build_et(gene, gene_length, data.terminals, s.functions1,
                         s.functions2, &used);
  best.intercept = top.intercept;
  best.slope = top.slope;
  best.rsquare = top.rsquare;
  // build_et sets used to the number of symbols its tree consumed, so best keeps only that prefix
  // of the gene.
  best.gene.assign(gene, static_cast<std::size_t>(used));
  best.length = used;
  report.improved(s, {generation, gene, gene_length, tree.get(), data.terminals,
                      top.rsquare});
}

}  // namespace

int run_pass(const pass_settings& s,
             const data_columns& data,
             scaled_gene& best,
             random_stream& rng,
             pass_reporter& report) {
  const int pool_size = selection_pool_size(s.popsize, s.cutoff);
  report.pass_started(s, data.nvars);
  std::vector<fit_record> fits(static_cast<std::size_t>(s.popsize));
  const gene_alphabet spec = new_gene_alphabet(
      data.terminals, data.nvars, s.functions1, s.functions2, s.head_length);
  population pop = new_population(
      spec, s.popsize, static_cast<float>(s.crossover),
      static_cast<float>(s.inversion), static_cast<float>(s.mutation), rng);
  const double tss = gsl_stats_tss(data.target, 1, data.nrows);
  const int team = thread_team_size(s.threads, s.popsize);
  std::optional<fitness_evaluator> evaluator;
  if (s.scorer == nullptr) {
    evaluator.emplace(data, s.functions1, s.functions2, tss, s.popsize,
                      static_cast<int>(pop.gene_length()), team,
                      s.reuse_scores);
  }

  // Starting at 0 means a best R-square of 0.0005 or below, or NaN, is never recorded.
  double previous_best = 0.0;
  int improvements = 0;
  int generation = 0;
  bool converged = false;
  std::vector<decode_failure> failures;  // stays empty for genes of the layout
  for (;;) {
    if (evaluator) {
      evaluator->evaluate(pop, fits.data(), &failures);
    } else {
      s.scorer->score(data, tss, s.functions1, s.functions2, pop, fits.data(),
                      &failures);
    }
    for (const decode_failure& failure : failures) {
      report.decode_failed(failure.shortfall);
    }
    // After the sort, fits[0] is the best record while the chromosomes stay in place; top.index
    // leads back to the winner's chromosome.
    std::qsort(fits.data(), fits.size(), sizeof(fit_record), compare_fit);
    const fit_record& top = fits[0];
    if (top.rsquare > previous_best + k_improvement_margin) {
      record_improvement(s, data, pop, top, generation, best, report);
      ++improvements;
      previous_best = top.rsquare;
    }
    report.generation_scored(generation, previous_best);
    if (top.rsquare > s.r2_target) {
      converged = true;
      break;
    }
    // The check comes after scoring, so generation max_iter is scored too; with a negative
    // max_iter, only the target or a stop request ends the pass.
    if (generation == s.max_iter || s.stop.stopped()) break;
    select_next_generation(pop, fits, pool_size, rng);
    vary_population(pop, rng);
    ++generation;
  }

  report.pass_ended(s, converged, generation, fits[0].rsquare);
  return improvements;
}

}  // namespace gepfit
