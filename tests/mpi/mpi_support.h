#ifndef GEPFIT_TESTS_MPI_MPI_SUPPORT_H_
#define GEPFIT_TESTS_MPI_MPI_SUPPORT_H_

// Running gepfit-mpi under mpirun from the tests: every run through
// run_shell, under a timeout, so that a hang fails the test (status 124)
// instead of the suite.

#include <cstdlib>
#include <regex>
#include <string>

#include "support/run_binary.h"

namespace gepfit::testing {

// The longest any mpirun of these tests may take.
inline constexpr int k_mpi_timeout_seconds = 120;

// The shell command that runs gepfit-mpi with `args` on `ranks` ranks, on
// more ranks than this machine has processors when asked.
inline std::string mpi_command(int ranks, const std::string& args) {
  return std::string(GEPFIT_MPIEXEC) + " --oversubscribe -np " +
         std::to_string(ranks) + " " + GEPFIT_MPI_BIN + " " + args;
}

inline run_result run_shell(const std::string& script, const std::string& cwd) {
  // Open MPI refuses root (as CI runs) unless told it is meant.
  setenv("OMPI_ALLOW_RUN_AS_ROOT", "1", 1);
  setenv("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1", 1);
  return run_command({"/usr/bin/timeout", std::to_string(k_mpi_timeout_seconds),
                      "/bin/bash", "-c", script},
                     "", cwd);
}

// The console of a run, its timing figures masked and without the line
// of the processors it used, which says -t: gepfit's ("Using 2 of the 4
// processors on this machine.") or gepfit-mpi's ("Using 2 threads on each
// of 2 ranks, ...").
inline std::string console(const std::string& out) {
  static const std::regex processors(
      "Using [0-9]+ (of the [0-9]+ processors|(to [0-9]+ )?threads? on ).*\n");
  return std::regex_replace(mask_timing(out), processors, "");
}

}  // namespace gepfit::testing

#endif  // GEPFIT_TESTS_MPI_MPI_SUPPORT_H_
