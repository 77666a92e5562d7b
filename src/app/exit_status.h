#ifndef GEPFIT_APP_EXIT_STATUS_H_
#define GEPFIT_APP_EXIT_STATUS_H_

namespace gepfit {

// What gepfit's exit status tells a script. A run ended by SIGINT or
// SIGTERM saves its work and exits with 128 + the signal's number, as
// shells report a process killed by it.
constexpr int k_exit_success = 0;  // the run did its job
constexpr int k_exit_failure = 1;  // data, memory or the key file failed
constexpr int k_exit_usage = 2;    // the command line is wrong

}  // namespace gepfit

#endif  // GEPFIT_APP_EXIT_STATUS_H_
