#ifndef GEPFIT_ISLANDS_INTERNAL_BYTE_CODEC_H_
#define GEPFIT_ISLANDS_INTERNAL_BYTE_CODEC_H_

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "islands/internal/multigene_eval.h"
#include "islands/search.h"

namespace gepfit {

// Writes numbers and arrays as their bytes in this machine's order: what
// the processes of one search exchange, and a saved state that the same
// kind of machine reads back. Numbers keep every bit.
class byte_writer {
 public:
  template <class T>
  void put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  template <class T>
  void put_array(const T* values, std::size_t n) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (n == 0) return;  // an empty vector's data() may be null
    bytes_.append(reinterpret_cast<const char*>(values), n * sizeof(T));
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

// Reads what a byte_writer wrote; throws std::invalid_argument when the
// bytes end early or a length is out of bounds, so that damaged bytes
// never reach the search.
class byte_reader {
 public:
  explicit byte_reader(std::string_view bytes) : rest_(bytes) {}

  template <class T>
  T get() {
    T value;
    get_array(&value, 1);
    return value;
  }
  template <class T>
  void get_array(T* values, std::size_t n) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (n > rest_.size() / sizeof(T)) fail();
    if (n == 0) return;  // an empty vector's data() may be null
    std::memcpy(static_cast<void*>(values), rest_.data(), n * sizeof(T));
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
void put_score(byte_writer& out, const multigene_score& s);
multigene_score get_score(byte_reader& in);

// A found model with every number.
void put_model(byte_writer& out, const scored_model& m);
scored_model get_model(byte_reader& in);

// The function of the target a model was found as a law of, if any.
void put_found_as(byte_writer& out, const std::optional<target_function>& f);
std::optional<target_function> get_found_as(byte_reader& in);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_BYTE_CODEC_H_
