#ifndef GEPFIT_MPI_MPI_EXCHANGE_H_
#define GEPFIT_MPI_MPI_EXCHANGE_H_

#include <mpi.h>

#include <string>
#include <vector>

#include "islands/island_exchange.h"

namespace gepfit {

// The island search's exchange over the ranks of an MPI communicator, by
// its collective operations. Each call is collective: every rank makes the
// same calls in the same order, from the thread that initialised MPI.
class mpi_exchange final : public island_exchange {
 public:
  explicit mpi_exchange(MPI_Comm comm);

  int rank() const override { return rank_; }
  int ranks() const override { return ranks_; }
  std::vector<std::string> all_gather(const std::string& mine) override;
  std::vector<std::string> gather(const std::string& mine) override;
  void broadcast(std::string& bytes) override;

 private:
  MPI_Comm comm_;
  int rank_ = 0;
  int ranks_ = 1;
};

}  // namespace gepfit

#endif  // GEPFIT_MPI_MPI_EXCHANGE_H_
