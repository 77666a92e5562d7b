/*
 * Lays a dataset out as a flat little-endian byte string, reads it back, and hashes the same
 * layout for checkpoints. The order is fixed: the row, variable and column counts, the header
 * flag, the target, the columns, the names, then the units only when there are any. dataset_hash
 * repeats that order field by field instead of building the string. Any change to dataset_bytes
 * must also be made there, or checkpoints stop matching their data.
 */
#include "app/dataset_bytes.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "coding/byte_coder.h"

namespace gepfit {
namespace {

// Little-endian, as every file of gepfit's (coding/byte_coder.h).
void put_count(std::string& out, std::uint64_t n) { append_le(out, n); }

// Each vector is its element count followed by every value, so an empty vector is just an
// eight-byte zero.
void put_doubles(std::string& out, const std::vector<double>& values) {
  put_count(out, values.size());
  for (const double v : values) append_f64(out, v);
}

// Text is its byte length then its raw bytes, with no terminator, so a name may hold commas or
// zero bytes.
void put_text(std::string& out, const std::string& text) {
  put_count(out, text.size());
  out += text;
}

}  // namespace

std::string dataset_bytes(const dataset& data) {
  std::string out;
  put_count(out, static_cast<std::uint64_t>(data.nrows));
  put_count(out, static_cast<std::uint64_t>(data.nvars));
  put_count(out, static_cast<std::uint64_t>(data.ncols));
  // The header flag takes a whole eight-byte count, 1 or 0.
  put_count(out, data.has_header ? 1 : 0);
  put_doubles(out, data.target);
  put_count(out, data.columns.size());
  for (const std::vector<double>& column : data.columns) {
    put_doubles(out, column);
  }
  put_count(out, data.names.size());
  for (const std::string& name : data.names) put_text(out, name);
  // Units only where the header gave them, as the hash below.
  if (!data.units.empty()) {
    // The units block is left out entirely when empty, and the reader tells that it is absent by
    // reaching the end of the bytes, which is why it comes last.
    put_count(out, data.units.size());
    for (const std::string& unit : data.units) put_text(out, unit);
  }
  return out;
}

std::optional<dataset> dataset_from_bytes(const std::string& bytes) {
  byte_reader in(bytes);
  dataset data;
  const std::uint64_t nrows = in.u64();
  const std::uint64_t nvars = in.u64();
  const std::uint64_t ncols = in.u64();
  const std::uint64_t header = in.u64();
  data.target = in.doubles();
  const std::uint64_t n = in.u64();
  // The column count must equal nvars and be at most 1000, and the other counts must fit an int,
  // before anything is sized from them. A short read up to here fails the same test through
  // in.ok().
  if (!in.ok() || n != nvars || n > 1000 || nrows > INT32_MAX ||
      ncols > INT32_MAX) {
    return std::nullopt;
  }
  data.nrows = static_cast<int>(nrows);
  data.nvars = static_cast<int>(nvars);
  data.ncols = static_cast<int>(ncols);
  data.has_header = header != 0;
  data.columns.resize(n);
  for (std::vector<double>& column : data.columns) column = in.doubles();
  const std::uint64_t names = in.u64();
  // More names than columns is refused; fewer is accepted.
  if (!in.ok() || names > ncols) return std::nullopt;
  data.names.resize(names);
  for (std::string& name : data.names) name = in.text();
  if (!in.ok()) return std::nullopt;
  // Bytes left after the names can only be the units block, whose count must match the names'.
  if (!in.done()) {
    const std::uint64_t units = in.u64();
    if (!in.ok() || units != names) return std::nullopt;
    data.units.resize(units);
    for (std::string& unit : data.units) unit = in.text();
  }
  // Any byte left over makes the whole input no dataset.
  if (!in.done()) return std::nullopt;
  return data;
}

void fnv1a64_hasher::add(const void* bytes, std::size_t n) {
  const auto* byte = static_cast<const unsigned char*>(bytes);
  // The FNV-1a step: xor each byte into the hash, then multiply by the 64-bit FNV prime, wrapping
  // modulo 2^64.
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
  // Feeds n as eight little-endian bytes, as put_count writes it, so the result equals
  // fnv1a64(dataset_bytes(data)); 1 goes in as 01 followed by seven zero bytes.
  const auto count = [&](std::uint64_t n) {
    char bytes[8];
    for (int k = 0; k < 8; ++k) bytes[k] = static_cast<char>(n >> (8 * k));
    h.add(bytes, sizeof bytes);
  };
  const auto doubles = [&](const std::vector<double>& values) {
    count(values.size());
    // Each double is hashed by its raw bit pattern, so 0.0 and -0.0 hash differently.
    for (const double v : values) count(std::bit_cast<std::uint64_t>(v));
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
    // Names are hashed as their length then their bytes, as put_text writes them.
    count(name.size());
    h.add(name.data(), name.size());
  }
  // Units only where the header gave them, so that a state saved from a
  // table without them keeps its hash.
  if (!data.units.empty()) {
    count(data.units.size());
    for (const std::string& unit : data.units) {
      count(unit.size());
      h.add(unit.data(), unit.size());
    }
  }
  return h.hash();
}

}  // namespace gepfit
