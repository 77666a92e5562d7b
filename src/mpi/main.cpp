// gepfit-mpi: gepfit whose extended search shares its islands over the
// ranks of an MPI job. Rank 0 reads the data, prints and writes the files;
// the other ranks evolve their islands and say nothing.
#include <mpi.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>

#include "app/program.h"
#include "app/run_context.h"
#include "app/run_view.h"
#include "mpi/mpi_exchange.h"
#include "mpi/output_relay.h"
#include "runtime/interrupt.h"

namespace {

// Rank 0's printing never holds up the search (see output_relay).
std::optional<gepfit::output_relay> out_relay;
std::optional<gepfit::output_relay> err_relay;

// Passes rank 0's report on, waiting for that at most `seconds`.
void pass_on_output(double seconds) {
  std::fflush(stdout);
  std::fflush(stderr);
  if (out_relay) out_relay->finish(seconds);
  if (err_relay) err_relay->finish(seconds);
}

void abort_all(int status) {
  pass_on_output(1.0);
  MPI_Abort(MPI_COMM_WORLD, status);
}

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
  if (rank == 0) {
    // Lines reach a terminal as they are printed, as without the relay.
    if (::isatty(STDOUT_FILENO) != 0) {
      std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    }
    out_relay.emplace(STDOUT_FILENO);
    err_relay.emplace(STDERR_FILENO);
  } else {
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
  // After a stop signal mpirun may read no more: the key file is saved,
  // and the report goes on only if it can go on soon.
  pass_on_output(gepfit::interrupt_signal() != 0 ? 1.0 : -1.0);
  MPI_Finalize();
  return status;
}
