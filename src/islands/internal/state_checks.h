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
struct staged_state;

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

// A model of the whole run, of the target's search or lifted from a
// function of the target's into one gene: the empty one, or at most
// k_max_combined genes, each of 1 to k_max_gene_length symbols with a
// number for each constant symbol, a coefficient more than genes, a size
// that is the sum of its genes' symbols, an error that is a number and a
// generation. With `classes` (model_classes of the run's inputs and
// functions), each gene also decodes wholly over them.
void check_run_model(const scored_model& model,
                     const symbol_classes* classes = nullptr);

// What a run's state holds besides the running search's state: its
// generation numbers, its best key, and its models by check_run_model
// without the inputs, which the state does not know.
void check_staged_state(const staged_state& state);

// The run's models, its best and the others, decode wholly over its
// `nvars` inputs and the settings' functions: what a run that resumes
// from `state` checks before it uses them.
void check_staged_models(const staged_state& state,
                         const search_options& settings,
                         int nvars);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_STATE_CHECKS_H_
