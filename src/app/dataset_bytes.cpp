#include "app/dataset_bytes.h"

#include <cstring>
#include <vector>

namespace gepfit {
namespace {

void put_count(std::string& out, std::uint64_t n) {
  out.append(reinterpret_cast<const char*>(&n), sizeof n);
}

void put_doubles(std::string& out, const std::vector<double>& values) {
  put_count(out, values.size());
  if (values.empty()) return;  // its data() may be null
  out.append(reinterpret_cast<const char*>(values.data()),
             values.size() * sizeof(double));
}

void put_text(std::string& out, const std::string& text) {
  put_count(out, text.size());
  out += text;
}

// Reads back what the put functions wrote; false once the bytes run out.
class reader {
 public:
  explicit reader(const std::string& bytes) : bytes_(bytes) {}
  bool count(std::uint64_t& n) { return take(&n, sizeof n); }
  bool doubles(std::vector<double>& values) {
    std::uint64_t n = 0;
    if (!count(n) || n > left() / sizeof(double)) return false;
    values.resize(n);
    return take(values.data(), n * sizeof(double));
  }
  bool text(std::string& out) {
    std::uint64_t n = 0;
    if (!count(n) || n > left()) return false;
    out.assign(bytes_, at_, n);
    at_ += n;
    return true;
  }
  bool done() const { return at_ == bytes_.size(); }

 private:
  std::size_t left() const { return bytes_.size() - at_; }
  bool take(void* to, std::size_t n) {
    if (n > left()) return false;
    if (n == 0) return true;  // an empty vector's data() may be null
    std::memcpy(to, bytes_.data() + at_, n);
    at_ += n;
    return true;
  }
  const std::string& bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::string dataset_bytes(const dataset& data) {
  std::string out;
  put_count(out, static_cast<std::uint64_t>(data.nrows));
  put_count(out, static_cast<std::uint64_t>(data.nvars));
  put_count(out, static_cast<std::uint64_t>(data.ncols));
  put_count(out, data.has_header ? 1 : 0);
  put_doubles(out, data.target);
  put_count(out, data.columns.size());
  for (const std::vector<double>& column : data.columns) {
    put_doubles(out, column);
  }
  put_count(out, data.names.size());
  for (const std::string& name : data.names) put_text(out, name);
  return out;
}

std::optional<dataset> dataset_from_bytes(const std::string& bytes) {
  reader in(bytes);
  dataset data;
  std::uint64_t nrows = 0, nvars = 0, ncols = 0, header = 0, n = 0;
  if (!in.count(nrows) || !in.count(nvars) || !in.count(ncols) ||
      !in.count(header) || !in.doubles(data.target) || !in.count(n) ||
      n != nvars || n > 1000) {
    return std::nullopt;
  }
  data.nrows = static_cast<int>(nrows);
  data.nvars = static_cast<int>(nvars);
  data.ncols = static_cast<int>(ncols);
  data.has_header = header != 0;
  data.columns.resize(n);
  for (std::vector<double>& column : data.columns) {
    if (!in.doubles(column)) return std::nullopt;
  }
  if (!in.count(n) || n > ncols) return std::nullopt;
  data.names.resize(n);
  for (std::string& name : data.names) {
    if (!in.text(name)) return std::nullopt;
  }
  if (!in.done()) return std::nullopt;
  return data;
}

void fnv1a64_hasher::add(const void* bytes, std::size_t n) {
  const auto* byte = static_cast<const unsigned char*>(bytes);
  for (std::size_t k = 0; k < n; ++k) {
    hash_ ^= byte[k];
    hash_ *= 0x100000001b3ull;
  }
}

std::uint64_t fnv1a64(const std::string& bytes) {
  fnv1a64_hasher hasher;
  hasher.add(bytes.data(), bytes.size());
  return hasher.hash();
}

std::uint64_t dataset_hash(const dataset& data) {
  // The bytes dataset_bytes would make, hashed as they go by.
  fnv1a64_hasher h;
  const auto count = [&](std::uint64_t n) { h.add(&n, sizeof n); };
  const auto doubles = [&](const std::vector<double>& values) {
    count(values.size());
    if (!values.empty()) h.add(values.data(), values.size() * sizeof(double));
  };
  count(static_cast<std::uint64_t>(data.nrows));
  count(static_cast<std::uint64_t>(data.nvars));
  count(static_cast<std::uint64_t>(data.ncols));
  count(data.has_header ? 1 : 0);
  doubles(data.target);
  count(data.columns.size());
  for (const std::vector<double>& column : data.columns) doubles(column);
  count(data.names.size());
  for (const std::string& name : data.names) {
    count(name.size());
    h.add(name.data(), name.size());
  }
  return h.hash();
}

}  // namespace gepfit
