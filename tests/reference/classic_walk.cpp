/*
 * Scores chromosomes the plain way: each gene is decoded to an expression tree, walked over every
 * data row, and fitted against the target with fit_outputs. score_chromosome handles one gene and
 * fills buffers its caller owns. evaluate_population runs it over the whole population in an
 * OpenMP loop, gives each thread its own buffers, and gathers the decoding shortfalls in index
 * order once the loop is done.
 */
#include "reference/classic_walk.h"

#include <cmath>
#include <limits>
#include <vector>

#include "expr/eval.h"
#include "expr/karva.h"

namespace gepfit::reference {

fit_record score_chromosome(const char* gene,
                            int gene_length,
                            int index,
                            double tss,
                            const char* functions1,
                            const char* functions2,
                            const data_columns& data,
                            std::vector<double>& row,
                            std::vector<double>& output,
                            karva_shortfall* shortfall) {
  // Every score field of the record is NaN while the index is kept, so the individual can still be
  // matched.
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  et_ptr tree = build_et(gene, gene_length, data.terminals, functions1,
                         functions2, nullptr, shortfall);
  // Genes that follow the layout always decode; a gene that does not is
  // scored NaN rather than evaluated.
  if (!tree) return {nan, nan, nan, index};
  // Only row is resized here; output must already hold data.nrows values, as evaluate_population
  // sizes it for each thread.
  row.resize(static_cast<std::size_t>(data.nvars));
  for (int j = 0; j < data.nrows; ++j) {
    // The data is stored by column, so each row's inputs are first gathered into one contiguous
    // array for eval_etnode.
    for (int k = 0; k < data.nvars; ++k) row[k] = data.columns[k][j];
    output[j] = eval_etnode(tree.get(), data.terminals, row.data());
  }
  return fit_outputs(output.data(), data, tss, index);
}

void evaluate_population(double tss,
                         population& pop,
                         fit_record* fits,
                         const char* functions1,
                         const char* functions2,
                         const data_columns& data,
                         std::vector<decode_failure>* failures) {
  // Cleared first, so a reused vector holds only this call's failures, even when popsize is 0 and
  // the call returns early.
  if (failures != nullptr) failures->clear();
  const int popsize = pop.popsize;
  if (popsize < 1) return;
  const int gene_length = static_cast<int>(pop.gene_length());
  // Written by individual index, so the threads share nothing.
  std::vector<karva_shortfall> shortfalls(static_cast<std::size_t>(popsize));
#pragma omp parallel
  {
    // Each thread allocates these once, not once per chromosome; every iteration overwrites them
    // completely.
    std::vector<double> row(static_cast<std::size_t>(data.nvars));
    std::vector<double> output(static_cast<std::size_t>(data.nrows));
#pragma omp for schedule(static)
    // Each i goes to exactly one thread, so fits[i], rsquare[i] and shortfalls[i] are never
    // written by two threads.
    for (int i = 0; i < popsize; ++i) {
      fits[i] =
          score_chromosome(pop.chromosome(i), gene_length, i, tss, functions1,
                           functions2, data, row, output, &shortfalls[i]);
      pop.rsquare[i] = fits[i].rsquare;
    }
  }
  if (failures == nullptr) return;
  // The scan runs serially after the parallel loop, so failures come in index order whatever the
  // thread count.
  for (int i = 0; i < popsize; ++i) {
    if (shortfalls[i].happened()) failures->push_back({i, shortfalls[i]});
  }
}

}  // namespace gepfit::reference
