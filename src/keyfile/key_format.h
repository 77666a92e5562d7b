#ifndef GEPFIT_KEYFILE_KEY_FORMAT_H_
#define GEPFIT_KEYFILE_KEY_FORMAT_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// Appends little-endian fields to a buffer.
inline void put_u32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<char>((value >> shift) & 0xFFu));
  }
}

inline void put_int32(std::string& out, std::int32_t value) {
  put_u32(out, static_cast<std::uint32_t>(value));
}

inline void put_u64(std::string& out, std::uint64_t value) {
  put_u32(out, static_cast<std::uint32_t>(value));
  put_u32(out, static_cast<std::uint32_t>(value >> 32));
}

inline void put_double(std::string& out, double value) {
  put_u64(out, std::bit_cast<std::uint64_t>(value));
}

// Takes little-endian fields from the front of `bytes`; the caller checks
// that enough bytes are left.
class field_reader {
 public:
  explicit field_reader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t left() const { return bytes_.size() - at_; }

  std::int32_t int32() { return static_cast<std::int32_t>(u32()); }

  std::uint64_t u64() {
    const std::uint64_t low = u32();
    const std::uint64_t high = u32();
    return low | (high << 32);
  }

  double real() { return std::bit_cast<double>(u64()); }

  std::string_view take(std::size_t n) {
    const std::string_view part = bytes_.substr(at_, n);
    at_ += n;
    return part;
  }

 private:
  std::uint32_t u32() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      value |= std::uint32_t{static_cast<unsigned char>(bytes_[at_++])}
               << shift;
    }
    return value;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace gepfit

#endif  // GEPFIT_KEYFILE_KEY_FORMAT_H_
