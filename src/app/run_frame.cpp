/*
 * Frames a run around its search. The constructor tells the view the run starts, prints the
 * processors line and only then starts the wall and CPU clocks, so the gathering across ranks is
 * left out of the times. print_times reads those clocks, save passes the frame's output to
 * save_key_file, and exit_status asks the view for a stopping signal.
 */
#include "app/run_frame.h"

#include <omp.h>

#include "app/exit_status.h"
#include "app/ranks_report.h"
#include "app/run_record.h"

namespace gepfit {

run_frame::run_frame(int threads,
                     second_interrupt second,
                     std::FILE* out,
                     run_view& view,
                     island_exchange* ranks)
    : out_(out), view_(view) {
  // Before the first line of the run's report, so that whoever waits for
  // it to signal the run finds the request noted.
  view.starting(second);
  // With an exchange, every rank gathers and prints the shared line; alone, the line compares
  // threads with omp_get_num_procs.
  if (ranks != nullptr) {
    print_rank_processors(out, gather_rank_processors(threads, *ranks));
  } else {
    std::fprintf(out, "Using %d of the %d processors on this machine.\n",
                 threads, omp_get_num_procs());
  }
  wall_start_ = omp_get_wtime();
  cpu_start_ = std::clock();
}

void run_frame::print_times() const {
  // std::clock counts the process's CPU time over all its threads, so with several threads it can
  // exceed the wall time.
  const double cpu_seconds =
      static_cast<double>(std::clock() - cpu_start_) / CLOCKS_PER_SEC;
  std::fprintf(out_, "CPU time %.1f seconds. Wall time %.1f seconds. \n",
               cpu_seconds, omp_get_wtime() - wall_start_);
}

bool run_frame::save(const std::string& path,
                     int initial_nvars,
                     int npass,
                     const key_link* first,
                     const run_summary& summary) const {
  return save_key_file(path, initial_nvars, npass, first, summary, out_);
}

int run_frame::exit_status(bool job_done) const {
  // A signal outranks the job's outcome: SIGINT, 2, gives 130 even when the search finished its
  // job.
  if (const int signal = view_.signal(); signal != 0) return 128 + signal;
  return job_done ? k_exit_success : k_exit_failure;
}

}  // namespace gepfit
