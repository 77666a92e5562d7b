#ifndef GEPFIT_TESTS_SUPPORT_BITS_H_
#define GEPFIT_TESTS_SUPPORT_BITS_H_

#include <bit>
#include <cstdint>

namespace gepfit::testing {

// A double's bits, for comparing numbers bit for bit (NaN payloads and the
// sign of zero included).
inline std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The double with these bits, such as a NaN with a chosen payload.
inline double from_bits(std::uint64_t b) { return std::bit_cast<double>(b); }

}  // namespace gepfit::testing

#endif  // GEPFIT_TESTS_SUPPORT_BITS_H_
