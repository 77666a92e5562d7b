#ifndef GEPFIT_APP_DATASET_BYTES_H_
#define GEPFIT_APP_DATASET_BYTES_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "data/dataset.h"

namespace gepfit {

// A dataset as bytes, every number in full, for the leader of a shared run
// to hand to the others; and back (nothing for bytes that are no dataset).
std::string dataset_bytes(const dataset& data);
std::optional<dataset> dataset_from_bytes(const std::string& bytes);

// A 64-bit FNV-1a hash of bytes, fed a piece at a time.
class fnv1a64_hasher {
 public:
  void add(const void* bytes, std::size_t n);
  std::uint64_t hash() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The hash of all of `bytes`.
std::uint64_t fnv1a64(const std::string& bytes);

// What a checkpoint knows its data by: fnv1a64(dataset_bytes(data)),
// computed on the data in place.
std::uint64_t dataset_hash(const dataset& data);

}  // namespace gepfit

#endif  // GEPFIT_APP_DATASET_BYTES_H_
