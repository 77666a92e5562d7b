#ifndef GEPFIT_CODING_BYTE_CODER_H_
#define GEPFIT_CODING_BYTE_CODER_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The one way every file and message of gepfit codes its numbers: fixed
// widths, little-endian whatever the machine, doubles by their bits. A
// file written on one machine reads on any other.
namespace gepfit {

// Appends `v` to `out`, its least significant byte first.
template <class T>
void append_le(std::string& out, T v) {
  static_assert(std::is_unsigned_v<T>);
  for (std::size_t k = 0; k < sizeof v; ++k) {
    out.push_back(static_cast<char>((v >> (8 * k)) & 0xffu));
  }
}
inline void append_f64(std::string& out, double v) {
  append_le(out, std::bit_cast<std::uint64_t>(v));
}

// The value of the `n` bytes at `at`, least significant first; the caller
// has checked that they are there.
inline std::uint64_t read_le(const char* at, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t k = 0; k < n; ++k) {
    v |= std::uint64_t{static_cast<unsigned char>(at[k])} << (8 * k);
  }
  return v;
}

// Appends fields to a buffer.
class byte_writer {
 public:
  void put_u8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
  void put_u32(std::uint32_t v) { append_le(bytes_, v); }
  void put_i32(std::int32_t v) {
    append_le(bytes_, static_cast<std::uint32_t>(v));
  }
  void put_u64(std::uint64_t v) { append_le(bytes_, v); }
  void put_i64(std::int64_t v) {
    append_le(bytes_, static_cast<std::uint64_t>(v));
  }
  void put_f64(double v) { append_f64(bytes_, v); }
  // Bytes as they are, with no length.
  void put_raw(std::string_view bytes) { bytes_.append(bytes); }
  // A length (u64), then the bytes.
  void put_text(std::string_view text) {
    put_u64(text.size());
    put_raw(text);
  }
  // A count (u64), then each value.
  void put_doubles(const double* values, std::size_t n);
  void put_doubles(const std::vector<double>& values) {
    put_doubles(values.data(), values.size());
  }
  void put_chars(const std::vector<char>& values) {
    put_text(std::string_view(values.data(), values.size()));
  }

  const std::string& bytes() const { return bytes_; }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Takes fields from the front of untrusted bytes. Every read checks what
// is left: one that would read past the end reads nothing, gives 0 (or an
// empty value), and fails the reader for good, so that a caller may read
// a whole record and check ok() once. A count is checked against the
// bytes left before anything is allocated for it.
class byte_reader {
 public:
  explicit byte_reader(std::string_view bytes) : rest_(bytes) {}

  std::uint8_t u8() { return static_cast<std::uint8_t>(get_le<1>()); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(get_le<4>()); }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::uint64_t u64() { return get_le<8>(); }
  std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
  double f64() { return std::bit_cast<double>(u64()); }
  // `n` bytes as they are; empty after a failure.
  std::string_view raw(std::size_t n);
  // What put_text wrote.
  std::string text();
  // What put_doubles wrote; at most `most` values, else a failure.
  std::vector<double> doubles(std::size_t most = SIZE_MAX);
  // Exactly values.size() doubles or chars, as put_doubles or put_chars
  // wrote them; another count fails.
  void doubles_into(std::vector<double>& values);
  void chars_into(std::vector<char>& values);

  // Fails the reader with `why` (the first reason stays).
  void fail(const char* why);
  bool ok() const { return why_ == nullptr; }
  // Why reading failed; null while it has not.
  const char* why() const { return why_; }
  std::size_t left() const { return rest_.size(); }
  bool done() const { return ok() && rest_.empty(); }

 private:
  template <std::size_t n>
  std::uint64_t get_le() {
    if (!ok() || rest_.size() < n) {
      fail("the bytes end early");
      return 0;
    }
    const std::uint64_t v = read_le(rest_.data(), n);
    rest_.remove_prefix(n);
    return v;
  }

  std::string_view rest_;
  const char* why_ = nullptr;
};

}  // namespace gepfit

#endif  // GEPFIT_CODING_BYTE_CODER_H_
