#ifndef GEPFIT_EVOLVE_INTERRUPT_H_
#define GEPFIT_EVOLVE_INTERRUPT_H_

namespace gepfit {

// A request to end the run early (Ctrl-C or SIGTERM): the current pass
// ends after its generation as if it had reached its iteration limit, and
// no further pass runs, so the work done so far is reported and kept.

// Installs handlers for SIGINT and SIGTERM that only note the request.
// Further SIGTERMs change nothing (a supervisor such as timeout may send
// several); a Ctrl-C after any earlier request ends the program at once.
void install_interrupt_handlers();

bool interrupt_requested();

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

#endif  // GEPFIT_EVOLVE_INTERRUPT_H_
