/*
 * Each test stores fixed chromosomes in a genome_pool and runs vary_chromosome or recombine_pair
 * with one island_random. It runs the matching prediction here with a second generator seeded
 * alike. The pool's bytes, numbers and changed flag must then equal the prediction, and so must
 * the final generator state, which proves that the operator made exactly the predicted draws in
 * the predicted order. A chromosome beside the one acted on must stay unchanged. Each rates case
 * switches chosen operators on, and all 300 seeds are tried for every case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "islands/internal/island_random.h"
#include "islands/internal/multigene.h"
#include "islands/internal/multigene_operators.h"
#include "model/linear_model.h"
#include "support/random_genes.h"

// Each operator of the extended search against its exact result: a twin of
// the operators' random stream replays their draws, and the test works out
// from those draws which symbols, domain indices and numbers must move where.
namespace gepfit {
namespace {

using testing::bits;

// A case marked as acting must change the chromosome for at least one of the seeds 1 to k_seeds.
constexpr int k_seeds = 300;

// Three genes, so that moving a gene to the front differs from swapping two.
const multigene_layout k_layout{.genes = 3,
                                .head = 3,
                                .constants = 3,
                                .nvars = 2,
                                .functions1 = "Q",
                                .functions2 = "+*",
                                .dimensions = {},
                                .gene_dimension = {}};

// A chromosome as the test sees it.
struct chromosome {
  // Each gene is 7 symbols followed by 4 domain bytes, 11 bytes in all. Three genes make 33 bytes
  // and 9 numbers, three per gene, stored as the pool stores them.
  std::string bytes;
  std::vector<double> numbers;
};

// Each gene given by its symbols and its domain in digits.
chromosome make_chromosome(
    std::initializer_list<std::pair<const char*, const char*>> genes,
    std::vector<double> numbers) {
  chromosome c{"", std::move(numbers)};
  for (const auto& [symbols, domain] : genes) {
    c.bytes += symbols;
    // Subtracting '0' turns each digit into the raw index that the pool holds, so "0120" becomes
    // the bytes 0, 1, 2, 0.
    for (const char* d = domain; *d != '\0'; ++d) c.bytes += char(*d - '0');
  }
  return c;
}

// Two chromosomes that differ at every byte and in every number, so that
// any symbol, index or number moved or exchanged shows.
const chromosome k_first = make_chromosome(
    {{"+Qaab?b", "0120"}, {"*b+?aba", "2011"}, {"Q*?ba?a", "1202"}},
    {1.5, -2.0, 3.25, 0.5, 4.0, -1.0, -3.0, 2.5, 7.0});
const chromosome k_second = make_chromosome(
    {{"a*Qb?aa", "1201"}, {"Q+babab", "0122"}, {"+a*a?bb", "2010"}},
    {10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 90.0});

// Domain indices as digits, for readable failures.
std::string shown(std::string bytes) {
  // Only the bytes 0 to 9 are domain indices. Symbols are printable characters and pass through
  // unchanged.
  for (char& b : bytes) b = b >= 0 && b < 10 ? char('0' + b) : b;
  return bytes;
}

// Numbers are compared by bit pattern, so a NaN equals itself and -0.0 differs from 0.0, unlike
// with ==.
bool same(const chromosome& a, const chromosome& b) {
  if (a.bytes != b.bytes || a.numbers.size() != b.numbers.size()) return false;
  for (std::size_t k = 0; k < a.numbers.size(); ++k) {
    if (bits(a.numbers[k]) != bits(b.numbers[k])) return false;
  }
  return true;
}

void store(genome_pool& pool, int i, const chromosome& c) {
  // Copies the 33 bytes and the 9 numbers as single runs starting at gene 0, the same spans that
  // load reads back.
  std::copy(c.bytes.begin(), c.bytes.end(), pool.gene(i, 0));
  std::copy(c.numbers.begin(), c.numbers.end(), pool.gene_numbers(i, 0));
}

chromosome load(const genome_pool& pool, int i) {
  const double* numbers = pool.gene_numbers(i, 0);
  return {
      std::string(pool.gene(i, 0), k_layout.chromosome_bytes()),
      std::vector<double>(numbers, numbers + k_layout.chromosome_numbers())};
}

// With 11 bytes per gene, gene 2 starts at 22, and g equal to genes gives 33, the end, which
// predict_exchange uses as a bound. Gene 1's domain starts at 11 + 7 = 18.
int gene_at(int g) { return g * k_layout.gene_bytes(); }
int domain_at(int g) { return gene_at(g) + k_layout.gene_symbols(); }

// Puts `piece` at offset `at` of the stretch of `width` bytes at `first`;
// the stretch's bytes move right and what passes its end is lost.
void insert_into(
    std::string& s, int first, int width, int at, const std::string& piece) {
  // The head keeps its width: inserting "XY" at 1 into "abc" gives "aXYbc", which is cut back to
  // "aXY".
  std::string stretch = s.substr(first, width);
  stretch.insert(at, piece);
  s.replace(first, width, stretch.substr(0, width));
}

char predicted_terminal(island_random& twin) {
  // One draw chooses between the constant and a variable, and only a variable needs a second draw
  // to choose between a and b.
  if (twin.unit_draw() < 0.2) return k_constant_symbol;  // k_layout has numbers
  return char('a' + twin.index_below(k_layout.nvars));
}

char predicted_head_symbol(island_random& twin) {
  // A two-argument function comes with probability 0.4, a one-argument function with 0.2, and a
  // terminal with 0.4. Each choice makes a further draw inside its set, so a head symbol costs two
  // or three draws.
  const double u = twin.unit_draw();
  const auto pick = [&](const std::string& set) {
    return set[twin.index_below(static_cast<int>(set.size()))];
  };
  if (u < 0.4) return pick(k_layout.functions2);
  if (u < 0.6) return pick(k_layout.functions1);
  return predicted_terminal(twin);
}

// One draw per byte; a byte whose draw falls below the rate is drawn anew
// from what its place allows.
bool predict_mutation(chromosome& c, double rate, island_random& twin) {
  bool any = false;
  for (int k = 0; k < k_layout.chromosome_bytes(); ++k) {
    // With the denorm_min rate that only() sets, a byte mutates only on a draw of exactly 0.0.
    if (!(twin.unit_draw() < rate)) continue;
    any = true;
    // place is the offset inside the gene: 0 to 2 is the head, 3 to 6 the tail and 7 to 10 the
    // domain. A tail byte gets only a terminal, and a domain byte gets an index below the three
    // constants.
    const int place = k % k_layout.gene_bytes();
    if (place < k_layout.head) {
      c.bytes[k] = predicted_head_symbol(twin);
    } else if (place < k_layout.gene_symbols()) {
      c.bytes[k] = predicted_terminal(twin);
    } else {
      c.bytes[k] = char(twin.index_below(k_layout.constants));
    }
  }
  return any;
}

void predict_inversion(chromosome& c, island_random& twin) {
  const int first = gene_at(twin.index_below(k_layout.genes));
  const int start = twin.index_below(k_layout.head);
  // start is in [0, head) and end is in [start, head), and the range is inclusive, so the reversal
  // stays inside the head. A start of 2 forces an end of 2, which reverses a single byte and
  // changes nothing.
  const int end = start + twin.index_below(k_layout.head - start);
  std::reverse(c.bytes.begin() + first + start,
               c.bytes.begin() + first + end + 1);
}

void predict_is_transposition(chromosome& c, island_random& twin) {
  const int source = twin.index_below(k_layout.genes);
  const int length = 1 + twin.index_below(3);
  const int start = twin.index_below(k_layout.gene_symbols());
  const int target = twin.index_below(k_layout.genes);
  // at is from 1 to head - 1, so the target gene's root is never pushed aside. The piece is
  // clipped at the end of the source gene's symbols: a start of 6 with a length of 3 takes one
  // byte.
  const int at = 1 + twin.index_below(k_layout.head - 1);
  const std::string piece =
      c.bytes.substr(gene_at(source) + start,
                     std::min(length, k_layout.gene_symbols() - start));
  insert_into(c.bytes, gene_at(target), k_layout.head, at, piece);
}

void predict_ris_transposition(chromosome& c, island_random& twin) {
  const int first = gene_at(twin.index_below(k_layout.genes));
  const int start = twin.index_below(k_layout.head);
  const int length = 1 + twin.index_below(3);
  const std::string head = c.bytes.substr(first, k_layout.head);
  const std::size_t root =
      head.find_first_of(k_layout.functions1 + k_layout.functions2,
                         static_cast<std::size_t>(start));
  // If no function lies at or after start in the head, nothing changes, but all three draws have
  // still been made. Otherwise a function becomes the new root, and the piece may run on past the
  // head into the tail.
  if (root == std::string::npos) return;
  const std::string piece = c.bytes.substr(first + root, length);
  insert_into(c.bytes, first, k_layout.head, 0, piece);
}

void predict_gene_transposition(chromosome& c, island_random& twin) {
  // g is 1 or 2: the gene moves to the front together with its three numbers, and the genes before
  // it each shift back one place.
  const int g = 1 + twin.index_below(k_layout.genes - 1);
  const std::string gene = c.bytes.substr(gene_at(g), k_layout.gene_bytes());
  c.bytes.erase(gene_at(g), k_layout.gene_bytes());
  c.bytes.insert(0, gene);
  const auto numbers = c.numbers.begin() + g * k_layout.constants;
  const std::vector<double> moved(numbers, numbers + k_layout.constants);
  c.numbers.erase(numbers, numbers + k_layout.constants);
  c.numbers.insert(c.numbers.begin(), moved.begin(), moved.end());
}

void predict_domain_inversion(chromosome& c, island_random& twin) {
  const int first = domain_at(twin.index_below(k_layout.genes));
  const int start = twin.index_below(k_layout.tail());
  // This is the same inclusive range as inversion, but drawn over the domain, which has as many
  // bytes as the tail, four here.
  const int end = start + twin.index_below(k_layout.tail() - start);
  std::reverse(c.bytes.begin() + first + start,
               c.bytes.begin() + first + end + 1);
}

void predict_domain_transposition(chromosome& c, island_random& twin) {
  const int first = domain_at(twin.index_below(k_layout.genes));
  const int length = 1 + twin.index_below(3);
  const int start = twin.index_below(k_layout.tail());
  // Unlike IS transposition, the insertion point may be 0, and the piece comes from the same
  // gene's domain. The domain keeps its four bytes.
  const int at = twin.index_below(k_layout.tail());
  const std::string piece =
      c.bytes.substr(first + start, std::min(length, k_layout.tail() - start));
  insert_into(c.bytes, first, k_layout.tail(), at, piece);
}

double predicted_constant(island_random& twin) {
  // Half the time the result is a whole number from 1 to 5 with a drawn sign, which costs three
  // draws. Otherwise it is uniform in [-5, 5), which costs two.
  if (twin.unit_draw() < 0.5) {
    const double magnitude = 1 + twin.index_below(5);
    return twin.unit_draw() < 0.5 ? -magnitude : magnitude;
  }
  return 10.0 * twin.unit_draw() - 5.0;
}

void predict_constant_mutation(chromosome& c, island_random& twin) {
  const int g = twin.index_below(k_layout.genes);
  double& x =
      c.numbers[g * k_layout.constants + twin.index_below(k_layout.constants)];
  if (twin.unit_draw() < 1.0 / 3.0) {
    x = predicted_constant(twin);
  } else {
    // The step is a tenth of the value, but at least 0.1. A value of 4.0 gets a step of 0.4 and
    // ends up somewhere in [3.6, 4.4).
    const double step = 0.1 * std::max(std::fabs(x), 1.0);
    x += step * (2.0 * twin.unit_draw() - 1.0);
  }
}

// The operators that act on one chromosome, in the order they act.
const struct {
  double variation_rates::*rate;
  void (*predict)(chromosome&, island_random&);
} k_steps[] = {
    {&variation_rates::inversion, predict_inversion},
    {&variation_rates::is_transposition, predict_is_transposition},
    {&variation_rates::ris_transposition, predict_ris_transposition},
    {&variation_rates::gene_transposition, predict_gene_transposition},
    {&variation_rates::domain_inversion, predict_domain_inversion},
    {&variation_rates::domain_transposition, predict_domain_transposition},
    {&variation_rates::constant_mutation, predict_constant_mutation},
};

// Mutation first, then one draw per operator, each operator's own draws
// right after its draw.
bool predict_variation(chromosome& c,
                       const variation_rates& r,
                       island_random& twin) {
  // A rate of zero falls back to two bytes per chromosome on average, 2/33 for this layout. This
  // fallback is why only() sets denorm_min instead of zero.
  const double mutation =
      r.mutation > 0 ? r.mutation : 2.0 / k_layout.chromosome_bytes();
  bool changed = predict_mutation(c, mutation, twin);
  for (const auto& step : k_steps) {
    // Each operator's gating draw is made whether or not it acts.
    if (twin.unit_draw() < r.*step.rate) {
      step.predict(c, twin);
      changed = true;
    }
  }
  return changed;
}

// Bytes [from, to) change places, and the numbers of the genes wholly in
// that stretch.
void predict_exchange(chromosome& a, chromosome& b, int from, int to) {
  for (int k = from; k < to; ++k) std::swap(a.bytes[k], b.bytes[k]);
  for (int g = 0; g < k_layout.genes; ++g) {
    // A gene's numbers move only when the stretch covers all 11 of its bytes. Bytes 0 to 22 swap
    // the numbers of genes 0 and 1, while bytes 5 to 22 swap only gene 1's.
    if (from > gene_at(g) || gene_at(g + 1) > to) continue;
    const int n = k_layout.constants;
    for (int k = g * n; k < (g + 1) * n; ++k)
      std::swap(a.numbers[k], b.numbers[k]);
  }
}

// One point, two points, then a whole gene, each after its own draw.
bool predict_recombination(chromosome& a,
                           chromosome& b,
                           const variation_rates& r,
                           island_random& twin) {
  const int bytes = k_layout.chromosome_bytes();
  bool changed = false;
  if (twin.unit_draw() < r.one_point) {
    // Everything from the cut to the end is exchanged, so a cut at 0 swaps the whole chromosomes.
    predict_exchange(a, b, twin.index_below(bytes), bytes);
    changed = true;
  }
  if (twin.unit_draw() < r.two_point) {
    const int x = twin.index_below(bytes);
    const int y = twin.index_below(bytes);
    // x and y are drawn independently. When they are equal, nothing is exchanged, yet the call
    // still reports a change.
    predict_exchange(a, b, std::min(x, y), std::max(x, y));
    changed = true;
  }
  if (twin.unit_draw() < r.gene_recombination) {
    const int g = twin.index_below(k_layout.genes);
    predict_exchange(a, b, gene_at(g), gene_at(g + 1));
    changed = true;
  }
  return changed;
}

using vr = variation_rates;

// Every operator off and mutation all but off: only a draw of exactly zero
// falls below its rate. Then the operators named act every time.
variation_rates only(std::initializer_list<double variation_rates::*> on,
                     double mutation = 0.0) {
  variation_rates r;
  // denorm_min keeps predict_variation off its fallback rate, while one draw per byte is still
  // taken.
  r.mutation =
      mutation > 0 ? mutation : std::numeric_limits<double>::denorm_min();
  for (double variation_rates::*rate :
       {&vr::inversion, &vr::is_transposition, &vr::ris_transposition,
        &vr::gene_transposition, &vr::one_point, &vr::two_point,
        &vr::gene_recombination, &vr::domain_inversion,
        &vr::domain_transposition, &vr::constant_mutation}) {
    r.*rate = 0.0;
  }
  // A rate of 1.0 acts every time, because every draw is below 1.
  for (double variation_rates::*rate : on) r.*rate = 1.0;
  return r;
}

// `acts`: the case changes the chromosome for some seeds, so that an
// operator that does nothing fails it.
struct rates_case {
  const char* name;
  variation_rates rates;
  bool acts;
};

// "nothing" expects no seed to change the chromosome, which holds only while no mutation draw
// among these seeds comes out as exactly 0.0.
const rates_case k_vary_cases[] = {
    {"nothing", only({}), false},
    {"mutation", only({}, 0.3), true},
    {"inversion", only({&vr::inversion}), true},
    {"IS transposition", only({&vr::is_transposition}), true},
    {"RIS transposition", only({&vr::ris_transposition}), true},
    {"gene transposition", only({&vr::gene_transposition}), true},
    {"domain inversion", only({&vr::domain_inversion}), true},
    {"domain transposition", only({&vr::domain_transposition}), true},
    {"constant mutation", only({&vr::constant_mutation}), true},
    {"every operator",
     only({&vr::inversion, &vr::is_transposition, &vr::ris_transposition,
           &vr::gene_transposition, &vr::domain_inversion,
           &vr::domain_transposition, &vr::constant_mutation},
          0.1),
     true},
    {"default rates", variation_rates{}, true},
};

TEST(MultigeneOperatorDrawsTest, VaryChromosomeGivesWhatItsDrawsSay) {
  for (const auto& c : k_vary_cases) {
    SCOPED_TRACE(c.name);
    int seeds_with_change = 0;
    for (int seed = 1; seed <= k_seeds; ++seed) {
      genome_pool pool(k_layout, 2);
      store(pool, 0, k_second);  // a neighbour that must stay as it is
      store(pool, 1, k_first);
      island_random rng = island_random::seeded(seed);
      island_random twin = island_random::seeded(seed);
      chromosome expected = k_first;
      const bool expect_changed = predict_variation(expected, c.rates, twin);
      const bool changed = vary_chromosome(pool, 1, c.rates, rng);
      const chromosome got = load(pool, 1);
      ASSERT_EQ(shown(got.bytes), shown(expected.bytes)) << "seed " << seed;
      ASSERT_TRUE(same(got, expected)) << "numbers, seed " << seed;
      ASSERT_EQ(changed, expect_changed) << "seed " << seed;
      // Equal states show that vary_chromosome made exactly the predicted number of draws. A right
      // result reached with one draw too many or too few would fail here.
      ASSERT_EQ(rng.state(), twin.state()) << "draws, seed " << seed;
      ASSERT_TRUE(same(load(pool, 0), k_second)) << "seed " << seed;
      if (!same(expected, k_first)) ++seeds_with_change;
    }
    // This is checked both ways: an acting case must change something, and "nothing" must change
    // nothing for every seed.
    EXPECT_EQ(seeds_with_change > 0, c.acts);
  }
}

const rates_case k_recombine_cases[] = {
    {"nothing", only({}), false},
    {"one point", only({&vr::one_point}), true},
    {"two points", only({&vr::two_point}), true},
    {"gene recombination", only({&vr::gene_recombination}), true},
    {"all three",
     only({&vr::one_point, &vr::two_point, &vr::gene_recombination}), true},
    {"default rates", variation_rates{}, true},
};

TEST(MultigeneOperatorDrawsTest, RecombinePairGivesWhatItsDrawsSay) {
  for (std::size_t k = 0; k < k_first.bytes.size(); ++k) {
    // This guards the fixtures, since a byte that is equal in both would hide an exchange at that
    // place.
    ASSERT_NE(k_first.bytes[k], k_second.bytes[k]) << "byte " << k;
  }
  for (const auto& c : k_recombine_cases) {
    SCOPED_TRACE(c.name);
    int seeds_with_change = 0;
    for (int seed = 1; seed <= k_seeds; ++seed) {
      genome_pool pool(k_layout, 3);
      store(pool, 0, k_first);
      store(pool, 1, k_first);  // between the pair, must stay as it is
      store(pool, 2, k_second);
      island_random rng = island_random::seeded(seed);
      island_random twin = island_random::seeded(seed);
      chromosome a = k_first, b = k_second;
      const bool expect_changed = predict_recombination(a, b, c.rates, twin);
      const bool changed = recombine_pair(pool, 0, 2, c.rates, rng);
      const chromosome got_a = load(pool, 0), got_b = load(pool, 2);
      ASSERT_EQ(shown(got_a.bytes), shown(a.bytes)) << "seed " << seed;
      ASSERT_EQ(shown(got_b.bytes), shown(b.bytes)) << "seed " << seed;
      ASSERT_TRUE(same(got_a, a) && same(got_b, b)) << "seed " << seed;
      ASSERT_EQ(changed, expect_changed) << "seed " << seed;
      ASSERT_EQ(rng.state(), twin.state()) << "draws, seed " << seed;
      ASSERT_TRUE(same(load(pool, 1), k_first)) << "seed " << seed;
      // Only a is compared, because each exchange over a nonempty stretch changes a and b
      // together.
      if (!same(a, k_first)) ++seeds_with_change;
    }
    EXPECT_EQ(seeds_with_change > 0, c.acts);
  }
}

}  // namespace
}  // namespace gepfit
