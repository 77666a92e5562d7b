#ifndef GEPFIT_ISLANDS_INTERNAL_BYTE_CODEC_H_
#define GEPFIT_ISLANDS_INTERNAL_BYTE_CODEC_H_

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "coding/byte_coder.h"
#include "islands/internal/multigene_eval.h"
#include "islands/search.h"

namespace gepfit {

// The field coding of the island search's states and messages: the one
// byte coder's (coding/byte_coder.h), least significant byte first, so a
// checkpoint written on one machine reads on any other. A number, or a
// std::array of numbers, keeps every bit.
template <class T>
inline constexpr bool k_codable =
    std::is_integral_v<T> || std::is_same_v<T, double>;

template <class T>
void append_field(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, double>) {
    append_f64(out, value);
  } else if constexpr (std::is_integral_v<T>) {
    append_le(out, static_cast<std::make_unsigned_t<T>>(value));
  } else {
    for (const auto& part : value) append_field(out, part);
  }
}

template <class T>
T field_at(const char* at) {
  if constexpr (std::is_same_v<T, double>) {
    return std::bit_cast<double>(read_le(at, 8));
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<T>(read_le(at, sizeof(T)));
  } else {
    T value;
    constexpr std::size_t part = sizeof(value[0]);
    for (std::size_t k = 0; k < value.size(); ++k) {
      value[k] =
          field_at<std::remove_cvref_t<decltype(value[0])>>(at + k * part);
    }
    return value;
  }
}

// Writes numbers and arrays of them field by field.
class state_writer {
 public:
  template <class T>
  void put(const T& value) {
    append_field(bytes_, value);
  }
  template <class T>
  void put_array(const T* values, std::size_t n) {
    static_assert(k_codable<T>);
    for (std::size_t k = 0; k < n; ++k) append_field(bytes_, values[k]);
  }
  template <class T>
  void put_vector(const std::vector<T>& values) {
    put<std::uint64_t>(values.size());
    put_array(values.data(), values.size());
  }
  void put_text(std::string_view text) {
    put<std::uint64_t>(text.size());
    bytes_.append(text);
  }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Reads what a state_writer wrote; throws std::invalid_argument when the
// bytes end early or a length is out of bounds, so that damaged bytes
// never reach the search.
class state_reader {
 public:
  explicit state_reader(std::string_view bytes) : rest_(bytes) {}

  template <class T>
  T get() {
    if (sizeof(T) > rest_.size()) fail();
    const T value = field_at<T>(rest_.data());
    rest_.remove_prefix(sizeof(T));
    return value;
  }
  template <class T>
  void get_array(T* values, std::size_t n) {
    static_assert(k_codable<T>);
    if (n > rest_.size() / sizeof(T)) fail();
    for (std::size_t k = 0; k < n; ++k) {
      values[k] = field_at<T>(rest_.data() + k * sizeof(T));
    }
    rest_.remove_prefix(n * sizeof(T));
  }
  template <class T>
  std::vector<T> get_vector() {
    const std::uint64_t n = get<std::uint64_t>();
    if (n > rest_.size() / sizeof(T)) fail();
    std::vector<T> values(n);
    get_array(values.data(), values.size());
    return values;
  }
  // `n` values that must be there: a length other than n fails.
  template <class T>
  void get_exactly(std::vector<T>& values) {
    if (get<std::uint64_t>() != values.size()) fail();
    get_array(values.data(), values.size());
  }
  std::string get_text() {
    const std::uint64_t n = get<std::uint64_t>();
    if (n > rest_.size()) fail();
    std::string text(rest_.substr(0, n));
    rest_.remove_prefix(n);
    return text;
  }
  // A whole number saved in 64 bits that must fit an int.
  int get_int() {
    const auto value = get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
      fail("a number beyond an int's range");
    }
    return static_cast<int>(value);
  }
  // A yes or no saved in a byte: 0 or 1, nothing else.
  bool get_flag() {
    const auto value = get<std::uint8_t>();
    if (value > 1) fail("a flag other than 0 or 1");
    return value == 1;
  }
  bool done() const { return rest_.empty(); }
  // The bytes not read yet.
  std::size_t left() const { return rest_.size(); }
  [[noreturn]] static void fail() {
    throw std::invalid_argument("the island search's saved state is damaged");
  }
  // Bytes that are all there but do not make a state the search can
  // take: `what` says why.
  [[noreturn]] static void fail(std::string_view what) {
    throw std::invalid_argument("the island search's saved state is damaged: " +
                                std::string(what));
  }

 private:
  std::string_view rest_;
};

// A chromosome's score, field by field (its padding holds no bytes).
void put_score(state_writer& out, const multigene_score& s);
multigene_score get_score(state_reader& in);

// A found model with every number.
void put_model(state_writer& out, const scored_model& m);
scored_model get_model(state_reader& in);

// The function of the target a model was found as a law of, if any.
void put_found_as(state_writer& out, const std::optional<target_function>& f);
std::optional<target_function> get_found_as(state_reader& in);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_BYTE_CODEC_H_
