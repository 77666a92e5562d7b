#ifndef GEPFIT_CLI_DATASET_BYTES_H_
#define GEPFIT_CLI_DATASET_BYTES_H_

#include <cstdint>
#include <optional>
#include <string>

#include "data/dataset.h"

namespace gepfit {

// A dataset as bytes, every number in full, for the leader of a shared run
// to hand to the others; and back (nothing for bytes that are no dataset).
std::string dataset_bytes(const dataset& data);
std::optional<dataset> dataset_from_bytes(const std::string& bytes);

// A 64-bit FNV-1a hash of bytes: what a checkpoint knows its data by.
std::uint64_t fnv1a64(const std::string& bytes);

}  // namespace gepfit

#endif  // GEPFIT_CLI_DATASET_BYTES_H_
