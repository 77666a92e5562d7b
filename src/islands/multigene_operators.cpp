#include "islands/internal/multigene_operators.h"

#include <algorithm>
#include <cmath>

namespace gepfit {
namespace {

bool happens(double rate, island_random& rng) { return rng.unit_draw() < rate; }

// Inserts `length` symbols starting at `from` (a copy, as they may overlap)
// at `at` of a head of `head` symbols, shifting the rest of the head right;
// what passes the head's end is lost.
void insert_into_head(
    char* gene, int head, int at, const char* from, int length) {
  char copy[8];
  length = std::min(length, head - at);
  std::copy_n(from, length, copy);
  for (int k = head - 1; k >= at + length; --k) gene[k] = gene[k - length];
  std::copy_n(copy, length, gene + at);
}

// True when any position was drawn anew.
bool mutate(genome_pool& pool, int i, double rate, island_random& rng) {
  const multigene_layout& l = *pool.layout;
  bool any = false;
  for (int g = 0; g < l.genes; ++g) {
    char* gene = pool.gene(i, g);
    for (int k = 0; k < l.gene_bytes(); ++k) {
      if (!happens(rate, rng)) continue;
      any = true;
      if (k < l.head) {
        gene[k] = head_symbol(l, rng);
      } else if (k < l.gene_symbols()) {
        gene[k] = terminal_symbol(l, rng);
      } else {
        gene[k] = static_cast<char>(rng.index_below(l.constants));
      }
    }
  }
  return any;
}

// Reverses a random stretch of a random gene's head.
void invert(genome_pool& pool, int i, island_random& rng) {
  const multigene_layout& l = *pool.layout;
  char* gene = pool.gene(i, rng.index_below(l.genes));
  const int start = rng.index_below(l.head);
  const int end = start + rng.index_below(l.head - start);
  std::reverse(gene + start, gene + end + 1);
}

// Insertion sequence transposition: 1 to 3 symbols from anywhere in a gene
// go into a head, past its first symbol.
void transpose_is(genome_pool& pool, int i, island_random& rng) {
  const multigene_layout& l = *pool.layout;
  if (l.head < 2) return;
  const char* source = pool.gene(i, rng.index_below(l.genes));
  const int length = 1 + rng.index_below(3);
  const int start = rng.index_below(l.gene_symbols());
  char* target = pool.gene(i, rng.index_below(l.genes));
  const int at = 1 + rng.index_below(l.head - 1);
  insert_into_head(target, l.head, at, source + start,
                   std::min(length, l.gene_symbols() - start));
}

// Root insertion sequence transposition: 1 to 3 symbols starting at a
// function of a head become the start of that head.
void transpose_ris(genome_pool& pool, int i, island_random& rng) {
  const multigene_layout& l = *pool.layout;
  char* gene = pool.gene(i, rng.index_below(l.genes));
  int start = rng.index_below(l.head);
  const auto is_function = [&](char symbol) {
    return l.functions1.find(symbol) != std::string::npos ||
           l.functions2.find(symbol) != std::string::npos;
  };
  while (start < l.head && !is_function(gene[start])) ++start;
  const int length = 1 + rng.index_below(3);
  if (start == l.head) return;
  insert_into_head(gene, l.head, 0, gene + start,
                   std::min(length, l.gene_symbols() - start));
}

// A gene other than the first, with its numbers, becomes the first.
void transpose_gene(genome_pool& pool, int i, island_random& rng) {
  const multigene_layout& l = *pool.layout;
  if (l.genes < 2) return;
  const int g = 1 + rng.index_below(l.genes - 1);
  std::rotate(pool.gene(i, 0), pool.gene(i, g), pool.gene(i, g + 1));
  std::rotate(pool.gene_numbers(i, 0), pool.gene_numbers(i, g),
              pool.gene_numbers(i, g + 1));
}

void invert_domain(genome_pool& pool, int i, island_random& rng) {
  const multigene_layout& l = *pool.layout;
  char* domain = pool.gene(i, rng.index_below(l.genes)) + l.gene_symbols();
  const int start = rng.index_below(l.tail());
  const int end = start + rng.index_below(l.tail() - start);
  std::reverse(domain + start, domain + end + 1);
}

void transpose_domain(genome_pool& pool, int i, island_random& rng) {
  const multigene_layout& l = *pool.layout;
  char* domain = pool.gene(i, rng.index_below(l.genes)) + l.gene_symbols();
  const int length = 1 + rng.index_below(3);
  const int start = rng.index_below(l.tail());
  const int at = rng.index_below(l.tail());
  insert_into_head(domain, l.tail(), at, domain + start,
                   std::min(length, l.tail() - start));
}

// A number of the chromosome is drawn anew a third of the time, else moved
// by up to a tenth of its size (at least of 0.1).
void mutate_constant(genome_pool& pool, int i, island_random& rng) {
  const multigene_layout& l = *pool.layout;
  double* numbers = pool.gene_numbers(i, rng.index_below(l.genes));
  double& c = numbers[rng.index_below(l.constants)];
  if (rng.unit_draw() < 1.0 / 3.0) {
    c = draw_constant(rng);
  } else {
    const double step = 0.1 * std::max(std::fabs(c), 1.0);
    c += step * (2.0 * rng.unit_draw() - 1.0);
  }
}

// Exchanges bytes [from, to) of two chromosomes, and the numbers of the
// genes that lie wholly in that stretch.
void exchange(genome_pool& pool, int i, int j, int from, int to) {
  const multigene_layout& l = *pool.layout;
  std::swap_ranges(pool.gene(i, 0) + from, pool.gene(i, 0) + to,
                   pool.gene(j, 0) + from);
  const int first = (from + l.gene_bytes() - 1) / l.gene_bytes();
  const int last = to / l.gene_bytes();
  for (int g = first; g < last; ++g) {
    std::swap_ranges(pool.gene_numbers(i, g),
                     pool.gene_numbers(i, g) + l.constants,
                     pool.gene_numbers(j, g));
  }
}

}  // namespace

char head_symbol(const multigene_layout& l, island_random& rng) {
  const double u = rng.unit_draw();
  if (u < 0.4) {
    return l.functions2[rng.index_below(static_cast<int>(l.functions2.size()))];
  }
  if (u < 0.6) {
    return l.functions1[rng.index_below(static_cast<int>(l.functions1.size()))];
  }
  return terminal_symbol(l, rng);
}

char terminal_symbol(const multigene_layout& l, island_random& rng) {
  if (l.constants > 0 && rng.unit_draw() < 0.2) return k_constant_symbol;
  return static_cast<char>('a' + rng.index_below(l.nvars));
}

bool vary_chromosome(genome_pool& pool,
                     int i,
                     const variation_rates& r,
                     island_random& rng) {
  const multigene_layout& l = *pool.layout;
  const double mutation =
      r.mutation > 0 ? r.mutation : 2.0 / l.chromosome_bytes();
  bool changed = mutate(pool, i, mutation, rng);
  const struct {
    double rate;
    void (*apply)(genome_pool&, int, island_random&);
  } operators[] = {
      {r.inversion, invert},
      {r.is_transposition, transpose_is},
      {r.ris_transposition, transpose_ris},
      {r.gene_transposition, transpose_gene},
      {r.domain_inversion, invert_domain},
      {r.domain_transposition, transpose_domain},
      {l.constants > 0 ? r.constant_mutation : 0.0, mutate_constant},
  };
  for (const auto& op : operators) {
    if (happens(op.rate, rng)) {
      op.apply(pool, i, rng);
      changed = true;
    }
  }
  return changed;
}

bool recombine_pair(genome_pool& pool,
                    int i,
                    int j,
                    const variation_rates& r,
                    island_random& rng) {
  const multigene_layout& l = *pool.layout;
  const int bytes = l.chromosome_bytes();
  bool changed = false;
  if (happens(r.one_point, rng)) {
    exchange(pool, i, j, rng.index_below(bytes), bytes);
    changed = true;
  }
  if (happens(r.two_point, rng)) {
    int a = rng.index_below(bytes);
    int b = rng.index_below(bytes);
    if (a > b) std::swap(a, b);
    exchange(pool, i, j, a, b);
    changed = true;
  }
  if (happens(r.gene_recombination, rng)) {
    const int g = rng.index_below(l.genes);
    exchange(pool, i, j, g * l.gene_bytes(), (g + 1) * l.gene_bytes());
    changed = true;
  }
  return changed;
}

}  // namespace gepfit
