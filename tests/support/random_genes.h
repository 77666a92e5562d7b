#ifndef GEPFIT_TESTS_EVOLVE_RANDOM_GENES_H_
#define GEPFIT_TESTS_EVOLVE_RANDOM_GENES_H_

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "expr/constant_symbol.h"
#include "expr/karva.h"
#include "expr/symbol_classes.h"
#include "model/linear_model.h"
#include "support/bits.h"
#include "support/fixtures.h"

namespace gepfit::testing {

// A symbol alphabet and head length to draw genes from.
struct test_alphabet {
  const char* name;
  std::string terminals;
  const char* functions1;
  const char* functions2;
  const char* strangers;  // symbols in no set, drawn into heads too
  int head_length;
};

// A gene of the layout: a head drawn from every symbol (a stranger
// never first, where it would leave the gene without a reading), a tail
// of terminals.
inline std::string random_gene(const test_alphabet& a, std::mt19937_64& rng) {
  const std::string members = a.terminals + a.functions1 + a.functions2;
  const std::string head_symbols = members + a.strangers;
  std::string gene(1, members[rng() % members.size()]);
  for (int i = 1; i < a.head_length; ++i) {
    gene.push_back(head_symbols[rng() % head_symbols.size()]);
  }
  for (int i = 0; i <= a.head_length; ++i) {
    gene.push_back(a.terminals[rng() % a.terminals.size()]);
  }
  return gene;
}

// A value that tests the arithmetic's corners: zeros of both signs,
// negatives, halves, huge and tiny values, infinities and NaNs of either
// sign and of several payloads, between ordinary values.
inline double wild_value(std::mt19937_64& rng) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double ordinary = std::uniform_real_distribution<double>(-4, 4)(rng);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double specials[] = {0.0,
                             -0.0,
                             2.5,
                             -0.5,
                             3.0,
                             1e300,
                             -1e300,
                             4.9e-320,
                             inf,
                             -inf,
                             nan,
                             -nan,
                             testing::from_bits(0x7ff800000000beefull),
                             testing::from_bits(0xfff8000000001234ull)};
  const auto pick = rng() % 40;
  return pick < std::size(specials) ? specials[pick] : ordinary;
}

// nrows rows of wild inputs; a finite target, so that fits are not all NaN
// for the target's sake.
inline table wild_table(int nvars, int nrows, std::mt19937_64& rng) {
  table t = make_table(nvars, nrows, [](const double* r) { return r[0]; });
  // Drawn row by row, each row's inputs in turn.
  for (int i = 0; i < nrows; ++i) {
    for (auto& column : t.columns) column[i] = wild_value(rng);
  }
  for (std::size_t i = 0; i < t.target.size(); ++i) {
    t.target[i] = std::sin(0.3 * i) * 5.0 + 0.1 * i;
  }
  return t;
}

// Numbers as the search draws them: small whole ones, halves, and uniform
// ones, zero and one often, so that identities come up.
inline double random_number(std::mt19937_64& rng) {
  const double picks[] = {0.0, 1.0, -1.0, 2.0, 0.5, -0.0, 3.0, -2.0};
  const auto pick = rng() % 16;
  if (pick < std::size(picks)) return picks[pick];
  return std::uniform_real_distribution<double>(-5, 5)(rng);
}

// A gene of the alphabet whose open reading frame is a tree, with a number
// for each constant it reads.
inline constant_gene random_constant_gene(const test_alphabet& a,
                                          std::mt19937_64& rng) {
  const symbol_classes classes = model_classes(
      static_cast<int>(a.terminals.size()) - 1, a.functions1, a.functions2);
  for (;;) {
    const std::string gene = random_gene(a, rng);
    int used = 0;
    if (!build_et(gene.data(), static_cast<int>(gene.size()), classes, &used,
                  nullptr))
      continue;
    constant_gene g{gene.substr(0, used), {}};
    const int n = count_constants(g.symbols.data(), used);
    for (int i = 0; i < n; ++i) g.constants.push_back(random_number(rng));
    return g;
  }
}

// A model of one to four such genes, with random coefficients.
inline linear_model random_model(const test_alphabet& a, std::mt19937_64& rng) {
  linear_model model;
  const int genes = 1 + static_cast<int>(rng() % 4);
  model.coefficients.push_back(random_number(rng));
  for (int i = 0; i < genes; ++i) {
    model.genes.push_back(random_constant_gene(a, rng));
    model.coefficients.push_back(random_number(rng));
  }
  return model;
}

}  // namespace gepfit::testing

#endif  // GEPFIT_TESTS_EVOLVE_RANDOM_GENES_H_
