#ifndef GEPFIT_APP_RUN_FRAME_H_
#define GEPFIT_APP_RUN_FRAME_H_

#include <cstdio>
#include <ctime>
#include <string>

#include "app/run_view.h"
#include "islands/island_exchange.h"
#include "keyfile/keychain.h"
#include "keyfile/run_summary.h"
#include "runtime/interrupt.h"

namespace gepfit {

// What every run of gepfit does around its search, whichever search it
// is: note Ctrl-C and SIGTERM, say how many processors it uses, time
// itself, write the key file, and end with 128 + the signal after a
// graceful stop.
class run_frame {
 public:
  // Tells `view` the run starts (the console notes Ctrl-C and SIGTERM
  // from here on), prints the processors line on `out` and starts the
  // clocks. With `ranks`, the processes of a shared run, the line says
  // what all of them use; then every process makes its frame at the same
  // point of the run.
  run_frame(int threads,
            second_interrupt second,
            std::FILE* out,
            run_view& view,
            island_exchange* ranks = nullptr);

  // Prints the CPU and wall time since the frame began.
  void print_times() const;

  // Writes the key file at `path`: the first `npass` records from `first`,
  // then `summary`; false, said on the frame's output, when it cannot.
  bool save(const std::string& path,
            int initial_nvars,
            int npass,
            const key_link* first,
            const run_summary& summary) const;

  // The exit status: 128 + the signal that stopped the run, else success
  // when the search did its job and failure when it did not.
  int exit_status(bool job_done) const;

 private:
  std::FILE* out_;
  const run_view& view_;
  double wall_start_;
  std::clock_t cpu_start_;
};

}  // namespace gepfit

#endif  // GEPFIT_APP_RUN_FRAME_H_
