/*
 * Checks each part of a loaded search or staged state before a search uses it, turning the first
 * violation into a call to state_reader::fail with a message. Chromosomes are checked symbol by
 * symbol against the layout's symbol classes, and their constant domains against the layout's
 * count of numbers. Models are checked for their own form by check_run_model, and against a
 * layout's gene count and gene length where one is given. check_search_state walks a whole saved
 * search, down to loading each island's bytes into a scratch island.
 */
#include "islands/internal/state_checks.h"

#include <cmath>
#include <string>

#include "expr/constant_symbol.h"
#include "expr/limits.h"
#include "expr/reading_frame.h"
#include "islands/internal/byte_codec.h"
#include "islands/internal/island.h"
#include "islands/internal/search_state.h"
#include "islands/internal/staged_state.h"

namespace gepfit {
namespace {

[[noreturn]] void refuse(const std::string& what) { state_reader::fail(what); }

// Symbol `at` of a gene: of the layout's sets, a terminal past the head,
// the constant symbol only where genes have numbers.
void check_symbol(char symbol,
                  int at,
                  const multigene_layout& layout,
                  const symbol_classes& classes) {
  if (!classes.in_any_set(symbol)) {
    refuse("a gene holds " + printable_symbol(symbol) + ", a symbol of no set");
  }
  // Positions from layout.head on are the tail, where only symbols of arity 0 may stand.
  if (at >= layout.head && classes.body_arity(symbol) != 0) {
    refuse("a gene's tail holds " + printable_symbol(symbol) +
           ", which is no terminal");
  }
  if (symbol == k_constant_symbol && layout.constants == 0) {
    refuse("a gene holds the constant symbol, but genes have no numbers");
  }
}

}  // namespace

// low is -1 for fields that may hold -1, such as a target generation not yet reached, and 0
// otherwise.
void check_generation(long generation, long low) {
  if (generation < low || generation > k_most_generations) {
    refuse("a generation number out of range: " + std::to_string(generation));
  }
}

void check_chromosome(const genome_pool& pool, int i) {
  const multigene_layout& layout = *pool.layout;
  const symbol_classes classes = layout_classes(layout);
  for (int g = 0; g < layout.genes; ++g) {
    const char* gene = pool.gene(i, g);
    for (int k = 0; k < layout.gene_symbols(); ++k) {
      check_symbol(gene[k], k, layout, classes);
    }
    // The search draws a domain's indices below the count of numbers,
    // which is 0 where there are none.
    const int numbers = layout.constants > 0 ? layout.constants : 1;
    for (int k = 0; k < layout.tail(); ++k) {
      // The byte is read as unsigned, so a high value stays large and is refused rather than
      // turning negative and passing the check.
      const int index = static_cast<unsigned char>(pool.domain(i, g)[k]);
      if (index >= numbers) {
        refuse("a constant domain names number " + std::to_string(index) +
               " of " + std::to_string(layout.constants));
      }
    }
  }
}

void check_chromosomes(const genome_pool& pool) {
  for (int i = 0; i < pool.size; ++i) check_chromosome(pool, i);
}

void check_score(const multigene_score& score, const multigene_layout& layout) {
  // A size above the genes times the symbols per gene cannot come from this layout.
  if (score.size < 0 || score.size > layout.genes * layout.gene_symbols()) {
    refuse("a chromosome of size " + std::to_string(score.size));
  }
  if (std::isnan(score.key)) refuse("a chromosome's key is not a number");
}

// The model must first pass check_run_model with the layout's classes. It then must fit this
// layout's gene count and gene length, with every symbol allowed at its position.
void check_model(const scored_model& model, const multigene_layout& layout) {
  const symbol_classes classes = layout_classes(layout);
  check_run_model(model, &classes);
  const linear_model& m = model.model;
  if (m.genes.size() > static_cast<std::size_t>(layout.genes)) {
    refuse("a model of " + std::to_string(m.genes.size()) +
           " genes where at most " + std::to_string(layout.genes) + " fit");
  }
  for (const constant_gene& gene : m.genes) {
    const std::size_t length = gene.symbols.size();
    if (length > static_cast<std::size_t>(layout.gene_symbols())) {
      refuse("a model's gene of " + std::to_string(length) +
             " symbols is longer than a gene of the search");
    }
    for (std::size_t k = 0; k < length; ++k) {
      check_symbol(gene.symbols[k], static_cast<int>(k), layout, classes);
    }
  }
}

// Empty slots need only pass check_model. A filled slot k must hold a model of size k, and
// chromosome k of the pool is checked with it.
void check_sizes(const std::vector<scored_model>& by_size,
                 const genome_pool& chromosomes) {
  for (std::size_t k = 0; k < by_size.size(); ++k) {
    const scored_model& m = by_size[k];
    check_model(m, *chromosomes.layout);
    if (m.model.coefficients.empty()) continue;
    if (static_cast<std::size_t>(m.size) != k) {
      refuse("the model kept for size " + std::to_string(k) + " is of size " +
             std::to_string(m.size));
    }
    check_chromosome(chromosomes, static_cast<int>(k));
  }
}

void check_search_state(const search_state& state,
                        const search_options& settings) {
  const multigene_layout& layout = *state.champion.layout;
  check_generation(state.generation, 0);
  check_generation(state.pass_start, 0);
  if (state.pass_start > state.generation) {
    refuse("a pass begins at generation " + std::to_string(state.pass_start) +
           ", after the last, " + std::to_string(state.generation));
  }
  // Each pass before it ran a generation at least.
  if (state.pass > state.pass_start) {
    refuse("pass " + std::to_string(state.pass) +
           " cannot begin at generation " + std::to_string(state.pass_start));
  }
  // polish_until and target_generation may hold -1.
  check_generation(state.polish_until, -1);
  check_generation(state.target_generation, -1);
  if (std::isnan(state.best_key)) refuse("the best key is not a number");
  check_model(state.best, layout);
  for (const char flag : state.restart) {
    if (flag != 0 && flag != 1) {
      refuse("a restart flag of " + std::to_string(flag));
    }
  }
  if (state.have_champion) {
    check_chromosome(state.champion, 0);
    check_score(state.champion_score, layout);
  }
  if (state.have_migrants) {
    check_chromosomes(state.migrants);
    for (const multigene_score& s : state.migrant_scores) {
      check_score(s, layout);
    }
  }
  // Each island state is loaded into one scratch island made from the settings, and the load must
  // consume every byte.
  island scratch(settings, layout, island_random::for_island(settings.seed, 0));
  for (const std::string& bytes : state.islands) {
    state_reader in(bytes);
    scratch.load(in);
    if (!in.done()) state_reader::fail();
  }
}

// With classes null, only the form is checked: gene and coefficient counts, gene lengths,
// constants per gene, size, error and generation. With classes, every symbol must belong to a set,
// and each gene's reading frame must span the whole gene.
void check_run_model(const scored_model& model, const symbol_classes* classes) {
  const linear_model& m = model.model;
  if (m.coefficients.empty()) {
    if (!m.genes.empty() || model.size != 0) {
      refuse("an empty model with genes or a size");
    }
    return;
  }
  if (m.genes.size() > static_cast<std::size_t>(k_max_combined)) {
    refuse("a model of " + std::to_string(m.genes.size()) + " genes");
  }
  // A model needs one coefficient more than it has genes: 2 genes hold 3 coefficients.
  if (m.coefficients.size() != m.genes.size() + 1) {
    refuse("a model of " + std::to_string(m.genes.size()) + " genes with " +
           std::to_string(m.coefficients.size()) + " coefficients");
  }
  for (const constant_gene& gene : m.genes) {
    const std::size_t length = gene.symbols.size();
    if (length == 0 || length > static_cast<std::size_t>(k_max_gene_length)) {
      refuse("a model's gene of " + std::to_string(length) + " symbols");
    }
    const int constants =
        count_constants(gene.symbols.data(), static_cast<int>(length));
    if (gene.constants.size() != static_cast<std::size_t>(constants)) {
      refuse("a model's gene reads " + std::to_string(constants) +
             " constants but holds " + std::to_string(gene.constants.size()));
    }
    if (classes == nullptr) continue;
    for (const char symbol : gene.symbols) {
      if (!classes->in_any_set(symbol)) {
        refuse("a model's gene holds " + printable_symbol(symbol) +
               ", a symbol of no set");
      }
    }
    if (open_reading_frame(gene.symbols.data(), static_cast<int>(length),
                           *classes) != static_cast<int>(length)) {
      refuse("a model's gene is not an expression over the inputs");
    }
  }
  if (model.size != model_size(m)) {
    refuse("a model of size " + std::to_string(model.size) +
           " whose genes hold " + std::to_string(model_size(m)) + " symbols");
  }
  if (std::isnan(model.error)) refuse("a model's error is not a number");
  check_generation(model.generation, 0);
}

// No symbol classes are used here. Symbols are checked against the inputs by check_staged_models,
// which resume calls.
void check_staged_state(const staged_state& state) {
  check_generation(state.generations, 0);
  check_generation(state.target_generation, -1);
  if (std::isnan(state.best_key)) refuse("the best key is not a number");
  check_run_model(state.best);
  for (const scored_model& m : state.models) check_run_model(m);
}

void check_staged_models(const staged_state& state,
                         const search_options& settings,
                         int nvars) {
  const symbol_classes classes = model_classes(
      nvars, settings.functions1.c_str(), settings.functions2.c_str());
  check_run_model(state.best, &classes);
  for (const scored_model& m : state.models) check_run_model(m, &classes);
}

}  // namespace gepfit
