/*
 * Builds a multigene_layout from the search options, and holds the basic operations on chromosomes
 * stored in a genome_pool. Each chromosome takes chromosome_bytes() bytes and chromosome_numbers()
 * doubles at its index in the pool's two flat arrays. Each gene holds head symbols, then the rest
 * of its symbols up to gene_symbols(), then domain bytes that index the gene's numbers. Random
 * initialization, copying and extracting a gene for a model all work on that layout.
 */
#include "islands/internal/multigene.h"

#include <algorithm>
#include <cmath>

#include "expr/limits.h"
#include "islands/internal/multigene_operators.h"
#include "islands/search.h"

namespace gepfit {

std::string multigene_layout::terminals() const {
  return make_terminals(nvars) + k_constant_symbol;
}

multigene_layout layout_for(const search_options& s, int nvars) {
  multigene_layout layout;
  layout.genes = s.genes;
  layout.head = s.head;
  layout.constants = s.constants;
  layout.nvars = nvars;
  layout.functions1 = s.functions1;
  layout.functions2 = s.functions2;
  // Units are taken only when there is one per variable. Otherwise dimensions stays as the layout
  // leaves it, and the evaluator, which checks the same size, runs no dimension test.
  if (s.unit_dimensions.size() == static_cast<std::size_t>(nvars)) {
    layout.dimensions = s.unit_dimensions;
    layout.gene_dimension = s.gene_dimension;
  }
  return layout;
}

void genome_pool::copy_from(const genome_pool& source, int from, int to) {
  const std::size_t b = layout->chromosome_bytes();
  const std::size_t n = layout->chromosome_numbers();
  // Chromosome `from` starts at from * b bytes and from * n numbers in the source.
  std::copy_n(source.bytes.data() + from * b, b, bytes.data() + to * b);
  std::copy_n(source.numbers.data() + from * n, n, numbers.data() + to * n);
}

double draw_constant(island_random& rng) {
  // Half the time a whole number from ±1 to ±5, else uniform in [-5, 5).
  if (rng.unit_draw() < 0.5) {
    const double magnitude = 1 + rng.index_below(5);
    return rng.unit_draw() < 0.5 ? -magnitude : magnitude;
  }
  return 10.0 * rng.unit_draw() - 5.0;
}

void randomize_chromosome(genome_pool& pool, int i, island_random& rng) {
  const multigene_layout& l = *pool.layout;
  for (int g = 0; g < l.genes; ++g) {
    char* gene = pool.gene(i, g);
    for (int k = 0; k < l.head; ++k) gene[k] = head_symbol(l, rng);
    for (int k = l.head; k < l.gene_symbols(); ++k) {
      gene[k] = terminal_symbol(l, rng);
    }
    for (int k = l.gene_symbols(); k < l.gene_bytes(); ++k) {
      // Domain bytes are indices into the gene's numbers, from 0 to constants - 1.
      gene[k] = static_cast<char>(rng.index_below(l.constants));
    }
    double* numbers = pool.gene_numbers(i, g);
    for (int k = 0; k < l.constants; ++k) numbers[k] = draw_constant(rng);
  }
}

constant_gene model_gene(const genome_pool& pool, int i, int g, int frame) {
  const char* gene = pool.gene(i, g);
  constant_gene out;
  out.symbols.assign(gene, static_cast<std::size_t>(frame));
  for (int k = 0; k < frame; ++k) {
    if (gene[k] == k_constant_symbol) {
      // The n-th constant symbol of the frame takes the gene's n-th read number, matching the
      // order in which the memo signs constants.
      const int read = static_cast<int>(out.constants.size());
      out.constants.push_back(pool.constant_value(i, g, read));
    }
  }
  return out;
}

}  // namespace gepfit
