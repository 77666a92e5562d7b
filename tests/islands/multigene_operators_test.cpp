/*
 * Tests that the multigene variation and recombination operators keep every chromosome of a genome
 * pool within its layout's rules, on every test layout and under two sets of rates, and that the
 * operators' only source of chance is the random stream passed to them. The breach helper checks
 * one chromosome gene by gene: symbols allowed at each position, domain indices and a decodable
 * tree. Byte and number snapshots taken before and after each operator call let the tests check
 * two things. A reported "no change" left the chromosome untouched, and recombination only swaps
 * values between the two partners.
 */
#include "islands/internal/multigene_operators.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "expr/limits.h"
#include "expr/reading_frame.h"
#include "islands/internal/island_random.h"
#include "islands/internal/multigene.h"
#include "islands/internal/multigene_eval.h"
#include "islands/multigene_layouts.h"
#include "support/random_genes.h"

namespace gepfit {
namespace {

using testing::bits;
using testing::k_layouts;

// With pairs taken as (0,1), (2,3) and so on, a pool of 30 gives 15 recombination pairs and leaves
// no chromosome unpaired.
constexpr int k_pool_size = 30;
constexpr int k_rounds = 150;

// Every operator at every chance, and many mutations.
variation_rates busy_rates() {
  variation_rates r;
  r.mutation = 0.2;
  r.inversion = r.is_transposition = r.ris_transposition = 1.0;
  r.gene_transposition = r.one_point = r.two_point = 1.0;
  r.gene_recombination = r.domain_inversion = r.domain_transposition = 1.0;
  r.constant_mutation = 1.0;
  return r;
}

// Each layout runs once with default rates and once with busy rates, so the rarer operators are
// exercised too.
const struct {
  const char* name;
  variation_rates rates;
} k_rate_cases[] = {{"default rates", variation_rates{}},
                    {"busy rates", busy_rates()}};

// Empty when chromosome i keeps the layout's rules, else the first breach:
// head symbols from the alphabet, tail symbols terminals (the constant
// symbol only when there are constants), domain indices below the
// constants, and a tree in every gene.
std::string breach(const genome_pool& pool, int i) {
  const multigene_layout& l = *pool.layout;
  // The constant symbol counts as a terminal only when the layout has constants, so a layout with
  // none flags any constant symbol as out of place.
  const std::string letters = make_terminals(l.nvars);
  const std::string terminals =
      l.constants > 0 ? letters + k_constant_symbol : letters;
  const std::string alphabet = l.functions1 + l.functions2 + terminals;
  const symbol_classes classes = layout_classes(l);
  for (int g = 0; g < l.genes; ++g) {
    const char* gene = pool.gene(i, g);
    const std::string where = "gene " + std::to_string(g) + " \"" +
                              std::string(gene, l.gene_symbols()) + "\": ";
    for (int k = 0; k < l.gene_symbols(); ++k) {
      // Positions below l.head may hold functions or terminals; every later position must be a
      // terminal, so a function there is a breach.
      const std::string& allowed = k < l.head ? alphabet : terminals;
      if (allowed.find(gene[k]) == std::string::npos) {
        return where + "symbol " + std::to_string(k) + " out of place";
      }
    }
    // The domain is checked only when the layout has constants. Each byte is read as unsigned
    // char, so a byte above 127 shows up as a large index rather than a negative one.
    for (int k = 0; k < l.tail() && l.constants > 0; ++k) {
      const int index = static_cast<unsigned char>(pool.domain(i, g)[k]);
      if (index >= l.constants) {
        return where + "domain index " + std::to_string(index);
      }
    }
    // A reading frame of length 0 means the gene decodes to no tree.
    if (open_reading_frame(gene, l.gene_symbols(), classes) == 0) {
      return where + "no tree";
    }
  }
  return "";
}

// Reads the whole chromosome as one run of bytes starting at gene 0, symbols and domains together.
std::string bytes_of(const genome_pool& pool, int i) {
  return std::string(pool.gene(i, 0), pool.layout->chromosome_bytes());
}

std::vector<double> numbers_of(const genome_pool& pool, int i) {
  const double* first = pool.gene_numbers(i, 0);
  return {first, first + pool.layout->chromosome_numbers()};
}

// Compares bit patterns, so NaNs with identical bits count as equal and 0.0 differs from -0.0.
// Both vectors come from the same layout, so they have equal lengths.
bool same_numbers(const std::vector<double>& a, const std::vector<double>& b) {
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (bits(a[k]) != bits(b[k])) return false;
  }
  return true;
}

// Many rounds of variation and recombination on random pools of every
// layout: every chromosome stays valid after each step; an operator that
// says it changed nothing changed nothing; recombination only exchanges,
// position by position and gene numbers by gene numbers.
TEST(MultigeneOperatorsTest, KeepChromosomesValid) {
  for (const auto& c : k_layouts) {
    for (const auto& r : k_rate_cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + r.name);
      const multigene_layout l = c.layout();
      genome_pool pool(l, k_pool_size);
      // A fixed seed makes any failing round reproducible.
      island_random rng = island_random::seeded(1234);
      for (int i = 0; i < pool.size; ++i) randomize_chromosome(pool, i, rng);
      // Checking the freshly randomized pool first means a later breach can only come from an
      // operator.
      for (int i = 0; i < pool.size; ++i) ASSERT_EQ(breach(pool, i), "");
      for (int round = 0; round < k_rounds; ++round) {
        for (int i = 0; i < pool.size; ++i) {
          const std::string bytes = bytes_of(pool, i);
          const std::vector<double> numbers = numbers_of(pool, i);
          // A true result allows a change but does not require one, so only a false result is
          // checked against the snapshot.
          if (!vary_chromosome(pool, i, r.rates, rng)) {
            ASSERT_EQ(bytes_of(pool, i), bytes);
            ASSERT_TRUE(same_numbers(numbers_of(pool, i), numbers));
          }
          ASSERT_EQ(breach(pool, i), "") << "varied, round " << round;
        }
        // An odd pool size would leave its last chromosome out of recombination.
        for (int i = 0; i + 1 < pool.size; i += 2) {
          const std::string a = bytes_of(pool, i), b = bytes_of(pool, i + 1);
          const auto na = numbers_of(pool, i), nb = numbers_of(pool, i + 1);
          const bool changed = recombine_pair(pool, i, i + 1, r.rates, rng);
          const std::string a2 = bytes_of(pool, i), b2 = bytes_of(pool, i + 1);
          const auto na2 = numbers_of(pool, i), nb2 = numbers_of(pool, i + 1);
          if (!changed) {
            ASSERT_TRUE(a2 == a && b2 == b);
            ASSERT_TRUE(same_numbers(na2, na) && same_numbers(nb2, nb));
          }
          // Every byte position, symbol or domain entry alike, either keeps both partners' values
          // or swaps them.
          for (std::size_t k = 0; k < a.size(); ++k) {
            ASSERT_TRUE((a2[k] == a[k] && b2[k] == b[k]) ||
                        (a2[k] == b[k] && b2[k] == a[k]))
                << "byte " << k;
          }
          // Gene g owns the numbers [g*constants, (g+1)*constants); with 5 constants, gene 1 owns
          // entries 5 to 9. Each such slice must stay put or swap whole.
          for (int g = 0; g < l.genes; ++g) {
            const auto part = [&](const std::vector<double>& v) {
              return std::vector<double>(v.begin() + g * l.constants,
                                         v.begin() + (g + 1) * l.constants);
            };
            ASSERT_TRUE((same_numbers(part(na2), part(na)) &&
                         same_numbers(part(nb2), part(nb))) ||
                        (same_numbers(part(na2), part(nb)) &&
                         same_numbers(part(nb2), part(na))))
                << "numbers of gene " << g;
          }
          ASSERT_EQ(breach(pool, i), "") << "recombined, round " << round;
          ASSERT_EQ(breach(pool, i + 1), "") << "recombined, round " << round;
        }
      }
    }
  }
}

// The operators' one source of chance is the stream they are given: the
// same seed gives the same chromosomes and leaves the stream in the same
// state, run after run.
TEST(MultigeneOperatorsTest, DrawOnlyFromTheGivenStream) {
  // Runs 20 rounds of busy variation and default recombination, then hands back the pool and the
  // stream's final state for comparison.
  const auto evolve = [](const multigene_layout& l, int seed,
                         island_random::state_type& state) {
    genome_pool pool(l, k_pool_size);
    island_random rng = island_random::seeded(seed);
    for (int i = 0; i < pool.size; ++i) randomize_chromosome(pool, i, rng);
    for (int round = 0; round < 20; ++round) {
      for (int i = 0; i < pool.size; ++i) {
        vary_chromosome(pool, i, busy_rates(), rng);
      }
      for (int i = 0; i + 1 < pool.size; i += 2) {
        recombine_pair(pool, i, i + 1, variation_rates{}, rng);
      }
    }
    state = rng.state();
    return pool;
  };
  for (const auto& c : k_layouts) {
    SCOPED_TRACE(c.name);
    const multigene_layout l = c.layout();
    island_random::state_type first_state{}, second_state{}, other_state{};
    const genome_pool first = evolve(l, 555, first_state);
    const genome_pool second = evolve(l, 555, second_state);
    const genome_pool other = evolve(l, 556, other_state);
    EXPECT_EQ(first.bytes, second.bytes);
    EXPECT_TRUE(same_numbers(first.numbers, second.numbers));
    // Equal end states show that both runs drew the same count of values from the stream.
    EXPECT_EQ(first_state, second_state);
    // A neighbouring seed must lead somewhere else, so the operators do depend on the stream.
    EXPECT_NE(first.bytes, other.bytes);
  }
}

}  // namespace
}  // namespace gepfit
