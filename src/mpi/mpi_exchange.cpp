/*
 * Carries the island search's exchange over an MPI communicator with its collective operations.
 * Each gather first shares every rank's byte count as an int, lays the parts end to end with
 * `place`, moves all bytes in one variable-count collective into a single buffer, and cuts that
 * back into one string per rank with `split`, in rank order. A broadcast sends the size first and
 * then the bytes in pieces. Every rank must reach each call, in the same order, for the
 * collectives to match.
 */
#include "mpi/mpi_exchange.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>

namespace gepfit {
namespace {

// MPI counts are ints: a part must stay below 2 GiB, as island news and
// states do by far.
int count_of(const std::string& bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    throw std::length_error("a part of the exchange exceeds 2 GiB");
  }
  return static_cast<int>(bytes.size());
}

// Splits what arrived at `displacements` with `counts` into the parts.
std::vector<std::string> split(const std::vector<char>& all,
                               const std::vector<int>& counts,
                               const std::vector<int>& displacements) {
  std::vector<std::string> parts;
  for (std::size_t r = 0; r < counts.size(); ++r) {
    // Part r is rank r's string, read from its offset in the shared buffer; a count of zero gives
    // an empty string.
    parts.emplace_back(all.data() + displacements[r],
                       static_cast<std::size_t>(counts[r]));
  }
  return parts;
}

// Where each part starts; false when they total 2 GiB or more.
bool place(const std::vector<int>& counts, std::vector<int>& displacements) {
  // `at` is a long long, so the running total of int counts cannot overflow before the check:
  // counts {2^30, 2^30} give offsets 0 and 2^30, then `at` reaches 2^31, above INT_MAX, and the
  // call returns false.
  long long at = 0;
  for (std::size_t r = 0; r < counts.size(); ++r) {
    displacements[r] = static_cast<int>(at);
    at += counts[r];
    if (at > INT_MAX) return false;
  }
  return true;
}

}  // namespace

mpi_exchange::mpi_exchange(MPI_Comm comm) : comm_(comm) {
  MPI_Comm_rank(comm_, &rank_);
  MPI_Comm_size(comm_, &ranks_);
}

std::vector<std::string> mpi_exchange::all_gather(const std::string& mine) {
  const int count = count_of(mine);
  std::vector<int> counts(static_cast<std::size_t>(ranks_));
  // Every rank learns every count, so each sizes the same buffer and finds the same offsets.
  MPI_Allgather(&count, 1, MPI_INT, counts.data(), 1, MPI_INT, comm_);
  std::vector<int> displacements(counts.size());
  if (!place(counts, displacements)) {
    throw std::length_error("the exchange's parts exceed 2 GiB");
  }
  std::vector<char> all(
      static_cast<std::size_t>(displacements.back() + counts.back()) + 1);
  MPI_Allgatherv(mine.data(), count, MPI_CHAR, all.data(), counts.data(),
                 displacements.data(), MPI_CHAR, comm_);
  return split(all, counts, displacements);
}

std::vector<std::string> mpi_exchange::gather(const std::string& mine) {
  const int count = count_of(mine);
  std::vector<int> counts(static_cast<std::size_t>(ranks_));
  // Only rank 0 receives the counts, so only rank 0 lays out offsets; the other ranks' counts stay
  // zero and their buffer is a single byte.
  MPI_Gather(&count, 1, MPI_INT, counts.data(), 1, MPI_INT, 0, comm_);
  std::vector<int> displacements(counts.size());
  if (rank_ == 0 && !place(counts, displacements)) {
    throw std::length_error("the exchange's parts exceed 2 GiB");
  }
  std::vector<char> all(
      rank_ == 0
          ? static_cast<std::size_t>(displacements.back() + counts.back()) + 1
          : 1);
  MPI_Gatherv(mine.data(), count, MPI_CHAR, all.data(), counts.data(),
              displacements.data(), MPI_CHAR, 0, comm_);
  // Ranks other than 0 get an empty list.
  if (rank_ != 0) return {};
  return split(all, counts, displacements);
}

void mpi_exchange::broadcast(std::string& bytes) {
  std::uint64_t size = bytes.size();
  MPI_Bcast(&size, 1, MPI_UINT64_T, 0, comm_);
  // Ranks other than 0 take rank 0's size before the bytes arrive, so each ends with rank 0's
  // string.
  bytes.resize(size);
  // In pieces below 2 GiB: a large data file may exceed MPI's int count.
  constexpr std::uint64_t k_piece = 1u << 30;
  // For 2.5 GiB the pieces are 1 GiB, 1 GiB and 0.5 GiB; for an empty string the loop never runs.
  for (std::uint64_t at = 0; at < size; at += k_piece) {
    const int n = static_cast<int>(std::min(k_piece, size - at));
    MPI_Bcast(bytes.data() + at, n, MPI_CHAR, 0, comm_);
  }
}

}  // namespace gepfit
