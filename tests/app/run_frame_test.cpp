/*
 * Checks a run frame from outside its own process. In the first test, each case builds a frame in
 * a death-test child and may raise a signal. The child then exits with the frame's exit status so
 * the parent can compare the code. In the second test, a child prints the frame's processor and
 * time lines to a temporary file, and the parent reads that file back and parses it.
 */
#include "app/run_frame.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/exit_status.h"

namespace gepfit {
namespace {

// Each case runs in a child process: the frame installs the process's
// handlers, and a noted signal stays noted.
TEST(RunFrameTest, ExitStatusSaysHowTheRunEnded) {
  const struct Case {
    const char* name;
    // Raised after the frame is built, so it reaches the handlers the frame installed.
    int signal;  // raised during the run; 0 for none
    bool job_done;
    // The expected exit code; a signal case expects 128 plus the signal number, so on Linux
    // SIGTERM (15) gives 143 and SIGINT (2) gives 130.
    int status;
  } cases[] = {
      {"done", 0, true, k_exit_success},
      {"not done", 0, false, k_exit_failure},
      {"stopped by SIGTERM", SIGTERM, true, 128 + SIGTERM},
      {"stopped by Ctrl-C, nothing found", SIGINT, false, 128 + SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Everything in the braces runs in the child and must end through std::exit so the parent sees
    // the code; the empty pattern asks for no particular stderr text.
    EXPECT_EXIT(
        {
          std::FILE* sink = std::fopen("/dev/null", "w");
          signal_view view;
          const run_frame frame(1, second_interrupt::hurries, sink, view);
          if (c.signal != 0) std::raise(c.signal);
          std::exit(frame.exit_status(c.job_done));
        },
        testing::ExitedWithCode(c.status), "");
  }
}

// Alone, the processors of this machine; with ranks, what every rank uses.
TEST(RunFrameTest, PrintsItsProcessorsAndTimesLines) {
  // The random seed is part of the name, so runs with different seeds write different files.
  const std::string path =
      ::testing::TempDir() + "gepfit_run_frame_" +
      std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
      ".txt";
  lone_exchange one_rank;
  const struct Case {
    island_exchange* ranks;
    std::string processors;  // how the first line begins
  } cases[] = {
      {nullptr, "Using 3 of the "},
      {&one_rank, "Using 3 threads on 1 rank, on 1 machine of "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.processors);
    EXPECT_EXIT(
        {
          std::FILE* out = std::fopen(path.c_str(), "w");
          signal_view view;
          const run_frame frame(3, second_interrupt::ends_program, out, view,
                                c.ranks);
          frame.print_times();
          std::fclose(out);
          std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    // The parent reads what the child wrote; the file outlives the child, and it is removed before
    // the checks.
    std::FILE* in = std::fopen(path.c_str(), "r");
    ASSERT_NE(in, nullptr);
    char line[2][128] = {};
    // Both lines must be there; a missing one stops the case before any parsing.
    for (char* l : line) ASSERT_NE(std::fgets(l, sizeof line[0], in), nullptr);
    std::fclose(in);
    std::remove(path.c_str());
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(std::string(line[0]).rfind(c.processors, 0), 0u) << line[0];
    double cpu = -1, wall = -1;
    EXPECT_EQ(
        std::sscanf(line[1], "CPU time %lf seconds. Wall time %lf seconds.",
                    &cpu, &wall),
        2)
        << line[1];
    // Both start at -1, so a failed parse also fails these.
    EXPECT_GE(cpu, 0.0);
    EXPECT_GE(wall, 0.0);
  }
}

}  // namespace
}  // namespace gepfit
