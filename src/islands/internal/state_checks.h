#ifndef GEPFIT_ISLANDS_INTERNAL_STATE_CHECKS_H_
#define GEPFIT_ISLANDS_INTERNAL_STATE_CHECKS_H_

#include <vector>

#include "islands/internal/multigene.h"
#include "islands/internal/multigene_eval.h"
#include "islands/search.h"

// A saved state comes from a file a user hands the program, which a
// checksum guards against accidents only: before the search uses a state,
// these checks take every count, size, index and symbol in it that the
// search would index or allocate with, and every number whose value
// selection relies on. Each throws std::invalid_argument, saying what is
// wrong, when its check fails.
namespace gepfit {

struct search_state;

// The most generations a state may name: far beyond any run, and small
// enough that no sum of generation numbers overflows.
constexpr long k_most_generations = 1L << 53;

// A generation number from `low` (-1 for "none yet") to the most.
void check_generation(long generation, long low);

// Chromosome i of `pool` as the search makes them: each gene's head holds
// symbols of the layout's sets, its tail terminals, and its constant
// domain indices of the gene's numbers (zeros when genes have none); the
// constant symbol only where genes have numbers. Its numbers may be
// anything: nothing indexes with them, and a score that is not a number
// ranks last.
void check_chromosome(const genome_pool& pool, int i);
// Every chromosome of `pool`.
void check_chromosomes(const genome_pool& pool);

// A chromosome's score: a size that the layout's genes can have, and a
// selection key that is a number.
void check_score(const multigene_score& score, const multigene_layout& layout);

// A found model: the empty one (no gene, no coefficient, size 0), or at
// most the layout's genes, each the whole open reading frame of a gene of
// the layout with a number for each constant symbol, a coefficient more
// than genes, a size that is the sum of its genes' symbols, an error that
// is a number and a generation.
void check_model(const scored_model& model, const multigene_layout& layout);

// An island's most accurate model of each size: model k is of size k or
// empty, and the chromosome kept for it, `chromosomes` chromosome k, is
// one of the layout.
void check_sizes(const std::vector<scored_model>& by_size,
                 const genome_pool& chromosomes);

// A search's state as read_search_state reads it into a state sized for
// `settings`: its generation numbers, its best model, its restart flags,
// the champion and the migrants when it has them, and every island's
// bytes, which each load into an island of the settings; so every process
// of a search takes or refuses a state alike, whatever islands it holds.
void check_search_state(const search_state& state,
                        const search_options& settings);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_STATE_CHECKS_H_
