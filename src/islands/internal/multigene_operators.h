#ifndef GEPFIT_ISLANDS_INTERNAL_MULTIGENE_OPERATORS_H_
#define GEPFIT_ISLANDS_INTERNAL_MULTIGENE_OPERATORS_H_

#include "islands/internal/island_random.h"
#include "islands/internal/multigene.h"
#include "islands/search.h"

namespace gepfit {

// A random symbol for a head: a two-operand function 40 % of the time, a
// one-operand function 20 %, a terminal 40 %.
char head_symbol(const multigene_layout& layout, island_random& rng);

// A random terminal: the constant symbol 20 % of the time, else a variable.
char terminal_symbol(const multigene_layout& layout, island_random& rng);

// Varies chromosome i in place with every operator acting on one
// chromosome, in a fixed order. Returns true when anything may have
// changed: a chromosome no operator touched keeps its score.
bool vary_chromosome(genome_pool& pool,
                     int i,
                     const variation_rates& rates,
                     island_random& rng);

// Recombines chromosomes i and j; true when they exchanged anything.
bool recombine_pair(genome_pool& pool,
                    int i,
                    int j,
                    const variation_rates& rates,
                    island_random& rng);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_MULTIGENE_OPERATORS_H_
