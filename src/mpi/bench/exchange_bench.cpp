// The cost of the island search's collective steps over MPI, for the
// scaling estimates of scripts/bench_mpi.py: an all-gather of each rank's
// news (what every epoch's end costs), a one-value all-reduce (what a
// stop flag alone would cost) and a ring's neighbour exchange (what a
// migration to the next rank alone would cost), each for several sizes.
// Prints one line per step and size: name, bytes per rank, median µs.
#include <mpi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "mpi/mpi_exchange.h"

namespace {

constexpr int k_calls = 500;
constexpr int k_repeats = 5;

template <class step>
double median_us(MPI_Comm comm, step run) {
  for (int i = 0; i < 20; ++i) run();  // warm up
  std::vector<double> times;
  for (int r = 0; r < k_repeats; ++r) {
    MPI_Barrier(comm);
    const double start = MPI_Wtime();
    for (int i = 0; i < k_calls; ++i) run();
    double took = (MPI_Wtime() - start) / k_calls;
    // The slowest rank's time is the step's.
    MPI_Allreduce(MPI_IN_PLACE, &took, 1, MPI_DOUBLE, MPI_MAX, comm);
    times.push_back(took * 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  MPI_Init(&argc, &argv);
  gepfit::mpi_exchange exchange(MPI_COMM_WORLD);
  const int rank = exchange.rank();
  const int ranks = exchange.ranks();
  for (const int bytes : {16, 720, 2880, 11520}) {
    const std::string mine(static_cast<std::size_t>(bytes), 'x');
    const double gather =
        median_us(MPI_COMM_WORLD, [&] { exchange.all_gather(mine); });
    std::string in(mine.size(), ' ');
    const double ring = median_us(MPI_COMM_WORLD, [&] {
      MPI_Sendrecv(mine.data(), bytes, MPI_CHAR, (rank + 1) % ranks, 0,
                   in.data(), bytes, MPI_CHAR, (rank + ranks - 1) % ranks, 0,
                   MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    });
    if (rank == 0) {
      std::printf("all_gather %d %.2f\n", bytes, gather);
      std::printf("ring %d %.2f\n", bytes, ring);
    }
  }
  int flag = 0;
  const double reduce = median_us(MPI_COMM_WORLD, [&] {
    MPI_Allreduce(MPI_IN_PLACE, &flag, 1, MPI_INT, MPI_LOR, MPI_COMM_WORLD);
  });
  if (rank == 0) std::printf("all_reduce 4 %.2f\n", reduce);
  MPI_Finalize();
  return 0;
}
