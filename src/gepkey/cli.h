#ifndef GEPFIT_GEPKEY_CLI_H_
#define GEPFIT_GEPKEY_CLI_H_

namespace gepfit {

// Parses gepkey's command line and runs its command; returns the exit
// status: k_gepkey_success, k_gepkey_failure after an error said on
// standard error (a failed write to standard output and memory that ran
// out included), or k_gepkey_usage for a wrong command line.
int run_gepkey(int argc, char** argv);

}  // namespace gepfit

#endif  // GEPFIT_GEPKEY_CLI_H_
