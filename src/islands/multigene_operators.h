#ifndef GEPFIT_ISLANDS_MULTIGENE_OPERATORS_H_
#define GEPFIT_ISLANDS_MULTIGENE_OPERATORS_H_

#include "islands/island_random.h"
#include "islands/multigene.h"

namespace gepfit {

// How often each operator of the extended search acts: per symbol for the
// mutations, per chromosome (or pair, for recombination) for the others.
struct variation_rates {
  double mutation = 0.0;  // per symbol and domain index; 0: two a chromosome
  double inversion = 0.1;
  double is_transposition = 0.1;
  double ris_transposition = 0.1;
  double gene_transposition = 0.1;
  double one_point = 0.3;
  double two_point = 0.3;
  double gene_recombination = 0.1;
  double domain_inversion = 0.1;
  double domain_transposition = 0.1;
  double constant_mutation = 0.3;  // one number of the chromosome changes
};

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

#endif  // GEPFIT_ISLANDS_MULTIGENE_OPERATORS_H_
