/*
 * Implements the reader's checked reads of lengths, counts and blocks, and the writer's arrays of
 * doubles. Each read checks the bytes left before it copies or allocates anything. A failure
 * empties the rest, so every later read fails too.
 */
#include "coding/byte_coder.h"

namespace gepfit {

void byte_writer::put_doubles(const double* values, std::size_t n) {
  put_u64(n);
  for (std::size_t k = 0; k < n; ++k) put_f64(values[k]);
}

std::string_view byte_reader::raw(std::size_t n) {
  if (!ok() || n > rest_.size()) {
    fail("the bytes end early");
    return {};
  }
  const std::string_view part = rest_.substr(0, n);
  rest_.remove_prefix(n);
  return part;
}

std::string byte_reader::text() {
  const std::uint64_t n = u64();
  // The length is checked before calling raw, so an oversized length fails with its own reason.
  if (n > rest_.size()) {
    fail("a length runs past the end");
    return {};
  }
  return std::string(raw(static_cast<std::size_t>(n)));
}

std::vector<double> byte_reader::doubles(std::size_t most) {
  const std::uint64_t n = u64();
  // Each double takes 8 bytes, so a count above left / 8 cannot be met; for example, 20 bytes left
  // allow at most 2 values.
  if (n > rest_.size() / 8 || n > most) {
    fail("a count runs past the end or the bound");
    return {};
  }
  std::vector<double> values(static_cast<std::size_t>(n));
  for (double& v : values) v = f64();
  return values;
}

void byte_reader::doubles_into(std::vector<double>& values) {
  if (u64() != values.size() || values.size() > rest_.size() / 8) {
    fail("a count is not the one expected");
    return;
  }
  for (double& v : values) v = f64();
}

void byte_reader::chars_into(std::vector<char>& values) {
  if (u64() != values.size()) {
    fail("a count is not the one expected");
    return;
  }
  const std::string_view part = raw(values.size());
  // The copy is skipped for an empty part, which a zero-length vector or a failed raw gives.
  if (!part.empty()) std::memcpy(values.data(), part.data(), part.size());
}

void byte_reader::fail(const char* why) {
  if (why_ == nullptr) why_ = why;
  // Clearing rest_ means every later read finds too few bytes.
  rest_ = {};
}

}  // namespace gepfit
