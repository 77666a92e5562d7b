// gepfit-mpi stopped: by a signal to mpirun or to its ranks, by a rank that
// dies, and resumed from its checkpoint.
#include <gtest/gtest.h>

#include <string>

#include "mpi/mpi_support.h"
#include "support/run_binary.h"

namespace gepfit::testing {
namespace {

// Starts `command` in the background with its report in out.txt, waits
// (a minute at most) until it has started and `ready` holds, runs `then`
// with the command's pid in $pid, and waits for the command's end; its
// status goes to status.txt.
std::string background(const std::string& command,
                       const std::string& ready,
                       const std::string& then) {
  return "(" + command + " > out.txt 2> err.txt; echo $? > status.txt) & " +
         "sub=$!; for i in $(seq 1200); do kill -0 $sub || break; " +
         "pid=$(pgrep -P $sub | head -1); " + "test -n \"$pid\" && " + ready +
         " && break; sleep 0.05; done; " + then + "; wait";
}

int status_in(const temp_folder& folder) {
  return std::stoi("0" + read_file(folder / "status.txt"));
}

// A run that only a signal ends.
const std::string k_endless =
    "--search=extended -p30 -i2000000000 -b100000 -e1 --no-progress -t1 ";

// Started as a script's background job, with SIGINT ignored in mpirun and
// in the ranks, a signal still stops every rank at the same epoch's end,
// and rank 0 keeps the model.
TEST(MpiStopTest, ASignalStopsEveryRankAndRank0KeepsTheModel) {
  const struct Case {
    const char* name;
    const char* signal;
    bool to_ranks;  // to every rank, as srun signals its tasks; else mpirun
    int status;
    bool shown;  // whether mpirun shows rank 0's report
  } cases[] = {
      // mpirun ends with 1 after a signal that it answers itself, and may
      // show no more output: the key file keeps the model.
      {"Ctrl-C to mpirun", "INT", false, 1, false},
      {"SIGTERM to mpirun", "TERM", false, 1, false},
      // mpirun passes it on and ends with the ranks' status.
      {"SIGUSR1 to mpirun", "USR1", false, 128 + 10, true},
      {"Ctrl-C to every rank", "INT", true, 128 + 2, true},
      {"SIGTERM to every rank", "TERM", true, 128 + 15, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const temp_folder folder;
    // Open MPI's mpirun, signalled, sends SIGTERM to the ranks a moment
    // later and SIGKILL as long again after: the ranks must agree to stop
    // and rank 0 save the model in that time (1 s by default; a little
    // more here, for a loaded machine).
    // Rank 0 prints every improvement's chromosomes meanwhile, more than
    // mpirun, which reads no more once signalled, leaves room for.
    const std::string command =
        std::string("trap '' INT; ") + GEPFIT_MPIEXEC +
        " --oversubscribe --mca odls_base_sigkill_timeout 3 -np 3 " +
        "/bin/bash -c \"trap '' INT; exec " + GEPFIT_MPI_BIN + " -q2 " +
        k_endless + test_data("run_inverse.csv") + " out.key\"";
    const std::string to = c.to_ranks ? "$(pgrep -P $pid)" : "$pid";
    const run_result run =
        run_shell(background(command, "grep -q '^Generation' out.txt",
                             "kill -" + std::string(c.signal) + " " + to),
                  folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    if (c.shown) {
      const std::string out = read_file(folder / "out.txt");
      EXPECT_NE(out.find("\nInterrupted at generation "), std::string::npos)
          << out;
      EXPECT_NE(out.find("\nFinal model: R-square = "), std::string::npos);
    }
    EXPECT_EQ(status_in(folder), c.status) << read_file(folder / "err.txt");
    const run_result shown = run_gepkey({"show", folder / "out.key"});
    EXPECT_EQ(shown.status, 0) << shown.out;
    EXPECT_NE(shown.out.find("the run was interrupted"), std::string::npos)
        << shown.out;
  }
}

TEST(MpiStopTest, ARankThatDiesEndsTheJobWithoutAHang) {
  const temp_folder folder;
  const std::string command =
      mpi_command(3, k_endless + test_data("run_product.csv") + " out.key");
  // Rank 1 is killed once rank 0 has reported.
  const std::string kill_rank_1 =
      "for p in $(pgrep -P $pid); do "
      "tr '\\0' '\\n' < /proc/$p/environ | "
      "grep -qx OMPI_COMM_WORLD_RANK=1 && kill -KILL $p; done";
  const run_result run = run_shell(
      background(command, "grep -q '^Generation' out.txt", kill_rank_1),
      folder.path());
  ASSERT_EQ(run.status, 0) << run.err;  // no timeout
  EXPECT_EQ(status_in(folder), 137);
  EXPECT_NE(read_file(folder / "err.txt").find("exited on signal 9"),
            std::string::npos)
      << read_file(folder / "err.txt");
}

TEST(MpiStopTest, AResumedRunGivesTheUninterruptedRunsBytes) {
  const temp_folder folder;
  const std::string search =
      "--search=extended -p30 -i3000 -b2 -e1 -s9 --no-progress -t1 " +
      test_data("run_product.csv");
  const run_result whole = run_shell(
      std::string(GEPFIT_BIN) + " " + search + " whole.key", folder.path());
  ASSERT_EQ(whole.status, 0);
  // Two ranks stopped by SIGTERM once their first checkpoint is there,
  // sent to the ranks: mpirun passes its own on only a second later, when
  // this short run may have ended.
  const run_result stopped = run_shell(
      background(mpi_command(2, search + " stopped.key --checkpoint=run.ck"),
                 "test -e run.ck", "kill -TERM $(pgrep -P $pid)"),
      folder.path());
  ASSERT_EQ(stopped.status, 0);
  ASSERT_NE(read_file(folder / "out.txt").find("\nInterrupted at generation"),
            std::string::npos)
      << read_file(folder / "out.txt");
  // Resumed on three ranks, and by the plain program.
  const run_result on_three = run_shell(
      mpi_command(3, search + " three.key --resume=run.ck"), folder.path());
  EXPECT_EQ(on_three.status, 0) << on_three.out;
  EXPECT_EQ(read_file(folder / "three.key"), read_file(folder / "whole.key"));
  const run_result alone = run_shell(
      std::string(GEPFIT_BIN) + " " + search + " alone.key --resume=run.ck",
      folder.path());
  EXPECT_EQ(alone.status, 0) << alone.out;
  EXPECT_EQ(read_file(folder / "alone.key"), read_file(folder / "whole.key"));
  // The final model and front as the whole run printed them.
  const std::string tail = whole.out.substr(whole.out.find("\nCannot "));
  EXPECT_NE(alone.out.find(tail.substr(0, tail.find("CPU time"))),
            std::string::npos);
}

// The run a user starts: no limit on the passes, the searches of
// functions of the target after the target's own (1/y finds this law).
// Stopped wherever the signal finds it (in the target's search, mostly), or
// resumed from the checkpoint a whole run leaves before its final choice, it
// gives the whole run's key file on one rank, three, and in the plain program.
// The signal goes to the ranks, as Slurm sends it: mpirun passes its own on
// only a second later, when a fast machine may have ended the run.
TEST(MpiStopTest, AResumedDefaultRunGivesTheUninterruptedRunsBytes) {
  const temp_folder folder;
  const std::string search = "--search=extended -i1000 -s9 --no-progress -t1 " +
                             test_data("run_inverse.csv");
  const run_result whole = run_shell(std::string(GEPFIT_BIN) + " " + search +
                                         " whole.key --checkpoint=final.ck",
                                     folder.path());
  ASSERT_EQ(whole.status, 0) << whole.out;
  ASSERT_NE(whole.out.find("R-square target reached"), std::string::npos);
  const run_result stopped = run_shell(
      background(mpi_command(2, search + " stopped.key --checkpoint=run.ck"),
                 "test -e run.ck", "kill -TERM $(pgrep -P $pid)"),
      folder.path());
  ASSERT_EQ(stopped.status, 0);
  ASSERT_NE(read_file(folder / "out.txt").find("\nInterrupted at generation"),
            std::string::npos)
      << read_file(folder / "out.txt");
  const struct {
    const char* checkpoint;
    const char* said;
  } points[] = {{"run.ck", ", in the search of "},  // wherever the stop came
                {"final.ck", "at the final choice."}};
  for (const auto& point : points) {
    for (const int ranks : {0, 1, 3}) {
      SCOPED_TRACE(std::string(point.checkpoint) + ", " +
                   std::to_string(ranks) + " ranks");
      const std::string args =
          search + " resumed.key --resume=" + point.checkpoint;
      const run_result resumed =
          run_shell(ranks == 0 ? std::string(GEPFIT_BIN) + " " + args
                               : mpi_command(ranks, args),
                    folder.path());
      EXPECT_EQ(resumed.status, 0) << resumed.out;
      EXPECT_NE(
          resumed.out.find(std::string("\nResuming from ") + point.checkpoint),
          std::string::npos)
          << resumed.out;
      EXPECT_NE(resumed.out.find(point.said), std::string::npos);
      EXPECT_EQ(read_file(folder / "resumed.key"),
                read_file(folder / "whole.key"));
    }
  }
}

}  // namespace
}  // namespace gepfit::testing
