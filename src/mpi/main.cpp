// gepfit-mpi: gepfit whose extended search shares its islands over the
// ranks of an MPI job. Rank 0 reads the data, prints and writes the files;
// the other ranks evolve their islands and say nothing.
#include <mpi.h>

#include <csignal>
#include <cstdio>

#include "app/program.h"
#include "app/run_context.h"
#include "app/run_view.h"
#include "mpi/mpi_exchange.h"
#include "runtime/interrupt.h"

namespace {

void abort_all(int status) { MPI_Abort(MPI_COMM_WORLD, status); }

}  // namespace

int main(int argc, char** argv) {
  // Only the search's calling thread, this one, calls MPI.
  int provided = 0;
  MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
  // Stop requests too: mpirun passes them on to every rank and waits for
  // the ranks, where on SIGINT or SIGTERM it ends the job itself, with
  // SIGTERM to the ranks and SIGKILL a second later, and a status of 1.
  gepfit::install_stop_handler(SIGUSR1);
  gepfit::install_stop_handler(SIGUSR2);
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  if (rank != 0) {
    // The same lines as rank 0's, which alone are shown.
    if (std::freopen("/dev/null", "w", stdout) == nullptr ||
        std::freopen("/dev/null", "w", stderr) == nullptr) {
      MPI_Abort(MPI_COMM_WORLD, 1);
    }
  }
  int status = 1;
  {
    gepfit::mpi_exchange exchange(MPI_COMM_WORLD);
    gepfit::run_context context;
    context.exchange = &exchange;
    context.abort_all = abort_all;
    // Signals as gepfit's; no status line, which mpirun's forwarding of
    // the ranks' output would break up.
    gepfit::signal_view view;
    status = gepfit::run_program(argc, argv, context, view);
  }
  MPI_Finalize();
  return status;
}
