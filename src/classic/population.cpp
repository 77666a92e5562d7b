/*
 * Builds the first generation of a pass. It stores the rates and size, sizes both chromosome
 * buffers and the score list, then fills current with random symbols, one draw per position.
 */
#include "classic/population.h"

namespace gepfit {

population new_population(const gene_alphabet& spec,
                          int popsize,
                          float crossover_rate,
                          float inversion_rate,
                          float mutation_rate,
                          random_stream& rng) {
  population pop;
  pop.spec = &spec;
  pop.crossover_rate = crossover_rate;
  pop.inversion_rate = inversion_rate;
  pop.mutation_rate = mutation_rate;
  pop.popsize = popsize;
  const std::size_t length = spec.gene_length;
  const std::size_t total = static_cast<std::size_t>(popsize) * length;
  pop.rsquare.resize(static_cast<std::size_t>(popsize));
  pop.current.resize(total);
  // next gets the same size so that selection can write every chromosome of it before the buffers
  // are exchanged.
  pop.next.resize(total);

  const double n_terminals = spec.n_terminals;
  const double n_symbols = n_terminals + spec.n_functions;
  for (int i = 0; i < popsize; ++i) {
    char* gene = pop.chromosome(i);
    for (std::size_t j = 0; j < length; ++j) {
      // The draw is spent before the head/tail decision.
      const double u = rng.unit_draw();
      if (j < spec.head_length) {
        // n_symbols * u truncates to an index over the terminals first, then the functions: with 3
        // terminals and 2 functions, u = 0.7 gives k = 3, the first function.
        const auto k = static_cast<std::uint32_t>(n_symbols * u);
        gene[j] = k < spec.n_terminals
                      ? spec.terminal_list[k]
                      : spec.function_list[k - spec.n_terminals];
      } else {
        gene[j] = spec.terminal_list[static_cast<std::size_t>(n_terminals * u)];
      }
    }
  }
  return pop;
}

}  // namespace gepfit
