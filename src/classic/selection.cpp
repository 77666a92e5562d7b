/*
 * Builds the next generation by copying the best chromosome into slot 0 and every other slot from
 * the pool of top-ranked records, one random draw per slot.
 */
#include "classic/selection.h"

#include <cstring>

namespace gepfit {

int selection_pool_size(int popsize, double cutoff) {
  return static_cast<int>(popsize * cutoff);
}

void select_next_generation(population& pop,
                            const std::vector<fit_record>& fits,
                            int pool_size,
                            random_stream& rng) {
  const std::size_t length = pop.gene_length();
  std::memcpy(pop.next_chromosome(0), pop.chromosome(fits[0].index), length);
  for (int i = 1; i < pop.popsize; ++i) {
    // With pool_size 0 the draw gives index 0, so the best is copied again.
    const int k = rng.index_below(pool_size);
    std::memcpy(pop.next_chromosome(i), pop.chromosome(fits[k].index), length);
  }
  pop.exchange();
}

}  // namespace gepfit
