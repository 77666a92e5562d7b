#ifndef GEPFIT_APP_RUN_CONTEXT_H_
#define GEPFIT_APP_RUN_CONTEXT_H_

#include "islands/island_exchange.h"

namespace gepfit {

// With whom a run shares its work. The plain program runs alone. An MPI
// program gives each rank its exchange: rank 0, the leader, reads the
// data file and the checkpoint and hands them to the others, prints, and
// writes the key file and checkpoints; the others evolve their islands in
// silence (their output goes nowhere) and the classic search leaves them
// idle.
struct run_context {
  island_exchange* exchange = nullptr;  // null: alone
  // Ends every process of the run with `status`, for a failure that one
  // process meets alone (out of memory) while the others would wait for
  // it; null when alone.
  void (*abort_all)(int status) = nullptr;

  bool shared() const { return exchange != nullptr && exchange->ranks() > 1; }
  bool leader() const { return exchange == nullptr || exchange->rank() == 0; }
};

}  // namespace gepfit

#endif  // GEPFIT_APP_RUN_CONTEXT_H_
