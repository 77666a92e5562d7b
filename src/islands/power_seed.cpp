/*
 * Seeds a search with a product of input powers fitted to the data. The chromosome's first gene is
 * written as the snapped monomial, and every other gene reads a single constant. The evaluator
 * then scores the chromosome, and the seed is marked ready only when its R-square reaches
 * min_rsquare.
 */
#include "islands/internal/power_seed.h"

#include <algorithm>

#include "expr/constant_symbol.h"
#include "expr/limits.h"
#include "islands/internal/power_gene.h"
#include "kernels/power_law.h"

namespace gepfit {

power_seed make_power_seed(const multigene_layout& layout,
                           const data_columns& data,
                           multigene_evaluator& evaluator,
                           double parsimony,
                           double min_rsquare) {
  // The seed starts not ready, so every early return leaves a seed the caller must not use.
  power_seed seed{genome_pool(layout, 1), {}, {}, false};
  const power_law law = fit_power_law(data);
  if (!law.found) return seed;
  // The other genes read one constant, which adds nothing to the fit.
  for (int g = 0; g < layout.genes; ++g) {
    char* gene = seed.pool.gene(0, g);
    // Zeroes the whole gene, domain bytes included, before the symbols are overwritten with a
    // filler terminal.
    std::fill_n(gene, layout.gene_bytes(), 0);
    std::fill_n(gene, layout.gene_symbols(), terminal_letter(0));
    gene[0] = k_constant_symbol;
    std::fill_n(seed.pool.gene_numbers(0, g), layout.constants, 1.0);
  }
  // Stays not ready when the monomial cannot be written in this layout's head, functions or
  // constant count.
  if (!write_power_gene(law.snapped, seed.pool, 0, 0)) return seed;
  // Holds one slot per gene plus one, for score to fill.
  seed.coefficients.resize(static_cast<std::size_t>(layout.genes) + 1);
  seed.score =
      evaluator.score(seed.pool, 0, parsimony, seed.coefficients.data());
  seed.ready = seed.score.rsquare >= min_rsquare;
  return seed;
}

}  // namespace gepfit
