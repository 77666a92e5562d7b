#ifndef GEPFIT_RUNTIME_INTERRUPT_H_
#define GEPFIT_RUNTIME_INTERRUPT_H_

#include <atomic>

namespace gepfit {

// A request to end the run early (Ctrl-C or SIGTERM): the current pass
// ends after its generation as if it had reached its iteration limit, and
// no further pass runs, so the work done so far is reported and kept.
//
// A supervisor such as timeout signals the program and then its whole
// process group, so the same request may come twice at once: any signal
// within half a second of the first is that echo and changes nothing, and
// so does any further SIGTERM. A later Ctrl-C is the user's:
//  - with second_interrupt::ends_program (the classic search) it ends the
//    program at once;
//  - with second_interrupt::hurries (the extended search) it asks the
//    search to stop at once, with no polishing or tuning (the hurry flag
//    below), and the best model so far is still saved; a
//    third ends the program at once.
// A Ctrl-C that would end the program waits while an interrupt_hold
// exists.
enum class second_interrupt { ends_program, hurries };

// Installs handlers for SIGINT and SIGTERM that only note the request,
// also where the program started with them ignored.
void install_interrupt_handlers(
    second_interrupt second = second_interrupt::ends_program);

// Installs the same handler for `signal`, which then asks to end the run
// as SIGTERM does: for a program under a launcher that passes some signals
// on to it and answers others itself (mpirun passes SIGUSR1 and SIGUSR2 on
// to its ranks, and ends the job on SIGINT and SIGTERM).
void install_stop_handler(int signal);

// The flags a search reads: the first signal sets the stop flag, a
// hurrying second Ctrl-C the hurry flag.
const std::atomic<bool>* interrupt_stop_flag();
const std::atomic<bool>* interrupt_hurry_flag();

// The number of the signal that first asked to end the run, or 0.
int interrupt_signal();

// While one exists, a Ctrl-C that would end the program at once waits
// until it is gone, so that work being saved (the key file written and
// renamed into place) is never cut short. Only one may exist at a time.
class interrupt_hold {
 public:
  interrupt_hold();
  ~interrupt_hold();
  interrupt_hold(const interrupt_hold&) = delete;
  interrupt_hold& operator=(const interrupt_hold&) = delete;
};

}  // namespace gepfit

#endif  // GEPFIT_RUNTIME_INTERRUPT_H_
