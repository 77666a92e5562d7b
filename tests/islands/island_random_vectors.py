#!/usr/bin/env python3
"""Known answers for tests/evolve/island_random_test.cpp.

Computes xoshiro256** (outputs and jump) and the SplitMix64 seeding from the
algorithms' definitions, with Python's exact integers, independently of the
C++ code under test. Run it to print the values the test pins.
"""

MASK = (1 << 64) - 1


def rotl(x, k):
    return ((x << k) | (x >> (64 - k))) & MASK


def next_output(s):
    result = (rotl((s[1] * 5) & MASK, 7) * 9) & MASK
    t = (s[1] << 17) & MASK
    s[2] ^= s[0]
    s[3] ^= s[1]
    s[1] ^= s[2]
    s[0] ^= s[3]
    s[2] ^= t
    s[3] = rotl(s[3], 45)
    return result


# The jump polynomial: 2^128 steps ahead.
JUMP = [0x180EC6D33CFD0ABA, 0xD5A61266F0C9392C,
        0xA9582618E03FC9AA, 0x39ABDC4529B1661C]


def jump(s):
    acc = [0, 0, 0, 0]
    for word in JUMP:
        for b in range(64):
            if word >> b & 1:
                acc = [a ^ x for a, x in zip(acc, s)]
            next_output(s)
    s[:] = acc


def splitmix64(state):
    state = (state + 0x9E3779B97F4A7C15) & MASK
    z = state
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
    return state, z ^ (z >> 31)


def seeded(seed):
    state, s = seed & MASK, []
    for _ in range(4):
        state, z = splitmix64(state)
        s.append(z)
    return s


def show(name, values):
    print(name + ":")
    for v in values:
        print("  0x%016xull," % v)


def main():
    s = [1, 2, 3, 4]
    show("outputs from state {1, 2, 3, 4}", [next_output(s) for _ in range(6)])
    s = [1, 2, 3, 4]
    jump(s)
    show("state {1, 2, 3, 4} after one jump", s)
    show("state seeded by 8888", seeded(8888))
    s = seeded(8888)
    jump(s)
    jump(s)
    show("outputs of island 2 of seed 8888", [next_output(s) for _ in range(3)])
    s = seeded(0xFFFFFFFF)
    show("outputs of island 0 of seed -1", [next_output(s) for _ in range(3)])


if __name__ == "__main__":
    main()
