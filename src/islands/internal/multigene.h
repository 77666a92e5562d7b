#ifndef GEPFIT_ISLANDS_INTERNAL_MULTIGENE_H_
#define GEPFIT_ISLANDS_INTERNAL_MULTIGENE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "expr/symbol_classes.h"
#include "islands/internal/dimension_check.h"
#include "islands/internal/island_random.h"
#include "model/linear_model.h"

namespace gepfit {

// The layout of the extended search's chromosomes. A chromosome holds
// `genes` genes; each is a head of `head` symbols of any class, a tail of
// head + 1 terminals (the variables and the constant symbol) and a
// constant domain of head + 1 indices into the gene's own `constants`
// numbers: the k-th constant terminal the gene's tree reads takes the
// number that the k-th index names.
struct multigene_layout {
  int genes = 6;
  int head = 6;
  int constants = 10;  // numbers per gene
  int nvars = 1;       // the variables: letters 'a' onwards
  std::string functions1;
  std::string functions2;
  // Each input's dimension, when the data's units give them: a gene that
  // mixes them inconsistently is scored as nothing. Empty for none.
  std::vector<unit_dimension> dimensions;
  // With dimensions: the dimension each gene must have, where given.
  std::optional<unit_dimension> gene_dimension;

  int tail() const { return head + 1; }
  int gene_symbols() const { return head + tail(); }          // head and tail
  int gene_bytes() const { return gene_symbols() + tail(); }  // and domain
  int chromosome_bytes() const { return genes * gene_bytes(); }
  int chromosome_numbers() const { return genes * constants; }
  // The terminals: the variables' letters, then the constant symbol.
  std::string terminals() const;
};

struct search_options;

// The layout of the chromosomes a search of these options evolves over
// `nvars` inputs.
multigene_layout layout_for(const search_options& s, int nvars);

// The chromosomes of one island, kept in two flat buffers: the bytes of
// each (symbols and constant domains) and its numbers.
struct genome_pool {
  const multigene_layout* layout = nullptr;  // not owned
  int size = 0;
  std::vector<char> bytes;
  std::vector<double> numbers;

  genome_pool() = default;
  genome_pool(const multigene_layout& l, int n)
      : layout(&l),
        size(n),
        bytes(static_cast<std::size_t>(n) * l.chromosome_bytes()),
        numbers(static_cast<std::size_t>(n) * l.chromosome_numbers()) {}

  char* gene(int i, int g) {
    return bytes.data() +
           static_cast<std::size_t>(i) * layout->chromosome_bytes() +
           static_cast<std::size_t>(g) * layout->gene_bytes();
  }
  const char* gene(int i, int g) const {
    return const_cast<genome_pool*>(this)->gene(i, g);
  }
  // A gene's constant domain follows its symbols.
  const char* domain(int i, int g) const {
    return gene(i, g) + layout->gene_symbols();
  }
  double* gene_numbers(int i, int g) {
    return numbers.data() +
           static_cast<std::size_t>(i) * layout->chromosome_numbers() +
           static_cast<std::size_t>(g) * layout->constants;
  }
  const double* gene_numbers(int i, int g) const {
    return const_cast<genome_pool*>(this)->gene_numbers(i, g);
  }
  // The number the k-th constant terminal that gene g's tree reads takes:
  // the one the k-th entry of the gene's constant domain names.
  double* constant_number(int i, int g, int k) {
    return gene_numbers(i, g) + static_cast<unsigned char>(domain(i, g)[k]);
  }
  double constant_value(int i, int g, int k) const {
    return *const_cast<genome_pool*>(this)->constant_number(i, g, k);
  }
  // Copies chromosome `from` of `source` into slot `to`.
  void copy_from(const genome_pool& source, int from, int to);
};

// Draws the symbols, domains and numbers of chromosome i.
void randomize_chromosome(genome_pool& pool, int i, island_random& rng);

// A random number of a constant domain: half of them small nonzero
// integers, half uniform in [-5, 5).
double draw_constant(island_random& rng);

// Gene g of chromosome i as a model gene: its open reading frame and the
// numbers its constant terminals read; `frame` is the frame's length.
constant_gene model_gene(const genome_pool& pool, int i, int g, int frame);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_MULTIGENE_H_
