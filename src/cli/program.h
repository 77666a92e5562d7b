#ifndef GEPFIT_CLI_PROGRAM_H_
#define GEPFIT_CLI_PROGRAM_H_

#include "cli/run_context.h"
#include "cli/run_settings.h"

namespace gepfit {

// The whole program: options, loading, screening and the passes. Console
// output goes to standard output and standard error, the y/n answer comes
// from standard input. Returns the exit status (cli/exit_status.h).
// In a shared run (see run_context) every process calls it with the same
// command line.
int run_program(int argc, char** argv, const run_context& context = {});

// The run after its command line: the key path check, loading, screening
// and the passes, with `settings` scanned and checked. Returns the exit
// status.
int run_with_settings(const run_settings& settings,
                      const run_context& context = {});

}  // namespace gepfit

#endif  // GEPFIT_CLI_PROGRAM_H_
