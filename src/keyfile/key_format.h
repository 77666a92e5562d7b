#ifndef GEPFIT_KEYFILE_KEY_FORMAT_H_
#define GEPFIT_KEYFILE_KEY_FORMAT_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "coding/byte_coder.h"

namespace gepfit {

// The key file layout, little-endian, no padding, no magic number:
//   header  int32 initial_nvars   input variables before the first pass
//           int32 npass           number of records that follow
//   record  double intercept
//           double slope
//           int32  length         symbols of the gene text
//           length bytes          gene text (Karva), no terminator
//           double rsquare
// The writer and the reader both take the sizes and the coding from here.
constexpr std::size_t k_key_header_size = 8;
constexpr std::size_t k_key_record_lead_size = 20;   // intercept, slope, length
constexpr std::size_t k_key_record_fixed_size = 28;  // all but the gene text

// The fields go through the one byte coder (coding/byte_coder.h), which
// every file of gepfit shares.
inline void put_u32(std::string& out, std::uint32_t value) {
  append_le(out, value);
}
inline void put_int32(std::string& out, std::int32_t value) {
  append_le(out, static_cast<std::uint32_t>(value));
}
inline void put_u64(std::string& out, std::uint64_t value) {
  append_le(out, value);
}
inline void put_double(std::string& out, double value) {
  append_f64(out, value);
}

// Takes little-endian fields from the front of `bytes`; the caller checks
// that enough bytes are left, and a read past the end gives 0 and fails
// the reader (byte_reader) rather than reading past the bytes.
class field_reader : public byte_reader {
 public:
  using byte_reader::byte_reader;
  std::int32_t int32() { return i32(); }
  double real() { return f64(); }
  std::string_view take(std::size_t n) { return raw(n); }
};

}  // namespace gepfit

#endif  // GEPFIT_KEYFILE_KEY_FORMAT_H_
