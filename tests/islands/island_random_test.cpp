#include "islands/internal/island_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace gepfit {
namespace {

using state = island_random::state_type;

std::vector<std::uint64_t> outputs(island_random r, int count) {
  std::vector<std::uint64_t> v;
  for (int i = 0; i < count; ++i) v.push_back(r.next());
  return v;
}

// Known answers worked out from the algorithms' definitions with exact
// integers by island_random_vectors.py, beside this file.
TEST(IslandRandomTest, MatchesTheAlgorithmsKnownAnswers) {
  const struct Case {
    const char* name;
    island_random start;
    std::vector<std::uint64_t> want;
  } cases[] = {
      {"outputs from state {1, 2, 3, 4}",
       island_random(state{1, 2, 3, 4}),
       {0x0000000000002d00ull, 0x0000000000000000ull, 0x000000005a007080ull,
        0x10e0000000009d80ull, 0x10e0b61ce1009d80ull, 0x0870021ce143ad00ull}},
      {"island 2 of seed 8888",
       island_random::for_island(8888, 2),
       {0x82bc1a511e93b301ull, 0xeaf08e4a97808e61ull, 0xa2cd6f83573c8f5cull}},
      {"island 0 of seed -1, read as its 32 bits",
       island_random::for_island(-1, 0),
       {0x55e3f231329b5602ull, 0x4f16521cb00ea1b8ull, 0x86e8869c43c7dd52ull}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(outputs(c.start, static_cast<int>(c.want.size())), c.want);
  }
}

TEST(IslandRandomTest, SeedsAndJumpsGiveTheKnownStates) {
  island_random jumped(state{1, 2, 3, 4});
  jumped.jump();
  const struct Case {
    const char* name;
    state got;
    state want;
  } cases[] = {
      // SplitMix64's outputs from 0 start with its published
      // 0xe220a8397b1dcdaf.
      {"seeded by 0",
       island_random::seeded(0).state(),
       {0xe220a8397b1dcdafull, 0x6e789e6aa1b965f4ull, 0x06c45d188009454full,
        0xf88bb8a8724c81ecull}},
      {"seeded by 8888",
       island_random::seeded(8888).state(),
       {0x027025b80ac68c51ull, 0x0d88d91eaf057497ull, 0x408d288b0ca6735cull,
        0x452661ad56454157ull}},
      {"island 0 is the seed's state",
       island_random::for_island(8888, 0).state(),
       island_random::seeded(8888).state()},
      {"state {1, 2, 3, 4} after one jump",
       jumped.state(),
       {0x8c7a153956b5f3d1ull, 0x701f1a713401d85eull, 0x6527f66a65469085ull,
        0x8386b786c4408050ull}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

// unit_draw is one output's top 53 bits over 2^53: in [0, 1), and exact.
TEST(IslandRandomTest, UnitDrawTakesTheTop53Bits) {
  island_random a = island_random::seeded(77), b = a;
  for (int i = 0; i < 1000; ++i) {
    const std::uint64_t bits = b.next();
    const double u = a.unit_draw();
    ASSERT_EQ(u, static_cast<double>(bits >> 11) / 9007199254740992.0);
    ASSERT_LT(u, 1.0);
  }
  // From state {1, 2, 3, 4}: outputs 0x2d00, 0 and 0x10e0000000009d80.
  island_random known(state{1, 2, 3, 4});
  EXPECT_EQ(known.unit_draw(), 5 * 0x1.0p-53);
  EXPECT_EQ(known.unit_draw(), 0.0);
  known.next();
  EXPECT_EQ(known.unit_draw(), 0x21c0000000013p-53);
}

// Sizes past the 15 bits of the classic generator: the indices spread
// over the whole range, odd ones too, and never reach n.
TEST(IslandRandomTest, IndexBelowReachesTheWholeRange) {
  const int sizes[] = {1 << 24, 50000017, 2147483647};
  for (const int n : sizes) {
    SCOPED_TRACE("n = " + std::to_string(n));
    island_random r = island_random::seeded(n);
    std::unordered_set<int> seen;
    int largest = 0, odd = 0;
    const int draws = 200000;
    for (int i = 0; i < draws; ++i) {
      const int k = r.index_below(n);
      ASSERT_GE(k, 0);
      ASSERT_LT(k, n);
      seen.insert(k);
      largest = std::max(largest, k);
      odd += k % 2;
    }
    // Repeats among 2e5 draws from 2^24 or more values: about 1200.
    EXPECT_GT(seen.size(), 195000u);
    EXPECT_GT(largest, n - n / 1000);
    EXPECT_GT(odd, draws / 2 - 2000);
    EXPECT_LT(odd, draws / 2 + 2000);
  }
  island_random r = island_random::seeded(3);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(r.index_below(1), 0);
}

// Chi-square of index_below's buckets over 10^6 draws. The bound is far
// in the tail (p below 1e-6 for up to 6 degrees of freedom) so that a fair
// generator never fails it; a bias of a few percent exceeds it many times.
TEST(IslandRandomTest, IndexBelowIsUnbiased) {
  const struct Case {
    const char* name;
    int n;
    int buckets;  // an index counts in bucket index % buckets
  } cases[] = {
      {"three", 3, 3},
      {"five", 5, 5},
      {"seven", 7, 7},
      // 2^32 mod n is a third of 2^32 here: without the rejection, a third
      // of the indices would come half as often again as the others.
      {"three eighths of 2^32, by residue", 0x60000000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    island_random r = island_random::seeded(c.n);
    std::vector<long> counts(c.buckets);
    const long draws = 1000000;
    for (long i = 0; i < draws; ++i) ++counts[r.index_below(c.n) % c.buckets];
    const double expected = static_cast<double>(draws) / c.buckets;
    double chi2 = 0.0;
    for (long count : counts) {
      chi2 += (count - expected) * (count - expected) / expected;
    }
    EXPECT_LT(chi2, 40.0);
  }
}

// The 64 islands' streams, 10^6 outputs each, never meet: no island's
// first output turns up in another's stream, as it would if one stream
// ran into another's start.
TEST(IslandRandomTest, IslandStreamsDoNotOverlap) {
  constexpr int k_islands = 64;
  constexpr int k_outputs = 1000000;
  std::unordered_map<std::uint64_t, int> first;
  for (int k = 0; k < k_islands; ++k) {
    first.emplace(island_random::for_island(8888, k).next(), k);
  }
  ASSERT_EQ(first.size(), static_cast<std::size_t>(k_islands));
  island_random r = island_random::seeded(8888);
  for (int k = 0; k < k_islands; ++k) {
    island_random stream = r;
    for (int i = 0; i < k_outputs; ++i) {
      const auto hit = first.find(stream.next());
      ASSERT_TRUE(hit == first.end() || (i == 0 && hit->second == k))
          << "island " << k << ", output " << i << " starts island "
          << hit->second;
    }
    r.jump();
  }
}

TEST(IslandRandomTest, OneSeedOneSequence) {
  const auto draws = [](int seed, int k) {
    island_random r = island_random::for_island(seed, k);
    std::vector<double> v;
    for (int i = 0; i < 50; ++i) {
      v.push_back(r.unit_draw());
      v.push_back(r.index_below(1000));
    }
    return v;
  };
  EXPECT_EQ(draws(8888, 3), draws(8888, 3));
  EXPECT_NE(draws(8888, 3), draws(8889, 3));
  EXPECT_NE(draws(8888, 3), draws(8888, 4));
}

}  // namespace
}  // namespace gepfit
