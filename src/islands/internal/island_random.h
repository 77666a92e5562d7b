#ifndef GEPFIT_ISLANDS_ISLAND_RANDOM_H_
#define GEPFIT_ISLANDS_ISLAND_RANDOM_H_

#include <array>
#include <cstdint>

namespace gepfit {

// One island's stream of random decisions: xoshiro256**, a 64-bit
// generator with a period of 2^256 - 1. The run's seed fills the state by
// SplitMix64 and island k starts k jumps of 2^128 steps further on, so no
// two islands' streams can overlap within any feasible run.
class island_random {
 public:
  using state_type = std::array<std::uint64_t, 4>;

  // Starts from a given state, which must not be all zeros.
  explicit island_random(const state_type& state) : state_(state) {}

  // The state that four SplitMix64 outputs of `seed` give.
  static island_random seeded(std::uint64_t seed) {
    state_type s;
    for (std::uint64_t& word : s) word = splitmix64(seed);
    return island_random(s);
  }

  // Island k's stream of the run's seed: k jumps from the seed's state.
  // A negative seed stands for its 32 bits, as the seed option reads them.
  static island_random for_island(int seed, int k) {
    island_random r = seeded(static_cast<std::uint32_t>(seed));
    for (int i = 0; i < k; ++i) r.jump();
    return r;
  }

  // The next 64 random bits.
  std::uint64_t next() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
  }

  // u in [0, 1): the top 53 bits of one output, every value a multiple
  // of 2^-53, exact in double.
  double unit_draw() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

  // An index below n (n >= 1), every one equally likely: the top 32 bits
  // of an output scaled to [0, n) by a multiply, with the few values that
  // would favour some indices drawn again (Lemire's method: the division
  // that finds those values runs only for a draw that may be one of them).
  int index_below(int n) {
    const std::uint32_t range = static_cast<std::uint32_t>(n);
    std::uint64_t m = (next() >> 32) * range;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < range) {
      const std::uint32_t threshold = (0u - range) % range;  // 2^32 mod n
      while (low < threshold) {
        m = (next() >> 32) * range;
        low = static_cast<std::uint32_t>(m);
      }
    }
    return static_cast<int>(m >> 32);
  }

  // Moves the stream 2^128 outputs ahead.
  void jump() {
    constexpr std::uint64_t k_jump[] = {
        0x180EC6D33CFD0ABAull, 0xD5A61266F0C9392Cull, 0xA9582618E03FC9AAull,
        0x39ABDC4529B1661Cull};
    state_type acc{};
    for (const std::uint64_t word : k_jump) {
      for (int b = 0; b < 64; ++b) {
        if (word >> b & 1u) {
          for (int i = 0; i < 4; ++i) acc[i] ^= state_[i];
        }
        next();
      }
    }
    state_ = acc;
  }

  const state_type& state() const { return state_; }

 private:
  static std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
  }

  // Advances `state` and returns its next SplitMix64 output.
  static std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  state_type state_;
};

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_ISLAND_RANDOM_H_
