// gepfit-mpi under mpirun gives what gepfit gives, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "mpi/mpi_support.h"
#include "support/run_binary.h"

namespace gepfit::testing {
namespace {

// Migrations every 20 generations, islands that stagnate and restart, and
// two passes, the second starting from the first's champion.
const std::string k_search =
    "--search=extended -p30 -i3000 -b2 -e1 -s5 --no-progress ";

TEST(MpiRunTest, EveryRankAndThreadCountGivesThePlainProgramsBytes) {
  const temp_folder folder;
  const run_result plain = run_gepfit(
      {"--search=extended", "-p30", "-i3000", "-b2", "-e1", "-s5",
       "--no-progress", "-t1", test_data("run_product.csv"), "plain.key"},
      "", folder.path());
  ASSERT_EQ(plain.status, 0) << plain.out;
  const std::string plain_key = read_file(folder / "plain.key");
  const struct {
    int ranks;
    int threads;
  } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 1}};
  for (const auto& [ranks, threads] : cases) {
    SCOPED_TRACE(std::to_string(ranks) + " ranks of " +
                 std::to_string(threads) + " threads");
    const run_result run = run_shell(
        mpi_command(ranks, k_search + "-t" + std::to_string(threads) + " " +
                               test_data("run_product.csv") + " mpi.key"),
        folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(console(run.out), console(plain.out));
    EXPECT_EQ(read_file(folder / "mpi.key"), plain_key);
    // Rank 0 alone speaks: one banner.
    const std::string banner = "Gene Expression Programming";
    const std::size_t first = run.err.find(banner);
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(run.err.find(banner, first + 1), std::string::npos) << run.err;
  }
}

// A header with units: every rank reads them from rank 0, and a run
// resumed from its last checkpoint keeps them, for the plain run's bytes.
TEST(MpiRunTest, UnitsGiveEveryRankAndAResumedRunThePlainProgramsBytes) {
  const temp_folder folder;
  const std::string search = "--search=extended -i1000 -s9 --no-progress -t1 " +
                             test_data("run_units.csv");
  const run_result plain = run_shell(std::string(GEPFIT_BIN) + " " + search +
                                         " plain.key --checkpoint=final.ck",
                                     folder.path());
  ASSERT_EQ(plain.status, 0) << plain.out;
  ASSERT_NE(plain.out.find("Dimensional analysis: m = m0 * f(c/v)\n"),
            std::string::npos)
      << plain.out;
  for (const std::string& more : {std::string(), std::string(" --resume=final.ck")}) {
    SCOPED_TRACE(more);
    const run_result run =
        run_shell(mpi_command(2, search + " mpi.key" + more), folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(folder / "mpi.key"), read_file(folder / "plain.key"));
  }
}

// mpirun binds each rank to its own processors, yet the line counts the
// machine's; a rank that has no island is said, and costs no byte.
TEST(MpiRunTest, SaysWhatTheRanksUseAndWhichHaveNoIsland) {
  const temp_folder folder;
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  const std::string machine = " ranks, on 1 machine of " +
                              std::to_string(online) + " processor" +
                              (online == 1 ? "" : "s") + ".\n";
  const struct Case {
    int ranks;
    std::string args;
    std::string processors;  // gepfit-mpi's line
    std::string islands;     // how both programs' search line begins
    std::string idle;        // gepfit-mpi's line after it, if any
  } cases[] = {
      {2, "-t2", "Using 2 threads on each of 2" + machine,
       "Extended search: 4 islands of 30, ", ""},
      {2, "--islands=1 -t1", "Using 1 thread on each of 2" + machine,
       "Extended search: 1 island of 30, ",
       "2 ranks for 1 island: 1 rank has no island to evolve.\n"},
      {4, "--islands=2 -t1", "Using 1 thread on each of 4" + machine,
       "Extended search: 2 islands of 30, ",
       "4 ranks for 2 islands: 2 ranks have no island to evolve.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ranks) + " ranks, " + c.args);
    const std::string args = "--search=extended -p30 -i100 -e1 -s5 " + c.args +
                             " " + test_data("run_product.csv");
    const run_result plain = run_shell(
        std::string(GEPFIT_BIN) + " " + args + " plain.key", folder.path());
    ASSERT_EQ(plain.status, 0) << plain.out;
    const run_result run =
        run_shell(mpi_command(c.ranks, args + " mpi.key"), folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.processors + c.islands), std::string::npos)
        << run.out;
    EXPECT_NE(plain.out.find(c.islands), std::string::npos) << plain.out;
    // Else the plain program's console and key file.
    std::string shown = console(run.out);
    const std::size_t idle = shown.find("constants per gene\n" + c.idle);
    ASSERT_NE(idle, std::string::npos) << shown;
    shown.erase(idle + std::string("constants per gene\n").size(),
                c.idle.size());
    EXPECT_EQ(shown, console(plain.out));
    EXPECT_EQ(read_file(folder / "mpi.key"), read_file(folder / "plain.key"));
  }
}

TEST(MpiRunTest, AFailureOfTheCommandLineOrDataEndsEveryRankAlike) {
  const temp_folder folder;
  write_file(folder / "empty.csv", "");
  const struct {
    const char* name;
    std::string args;
    int status;
  } cases[] = {
      {"no such file", "--search=extended missing.csv", 1},
      {"an unknown option", "--search=extended --bogus empty.csv", 2},
      {"no checkpoint to resume",
       "--search=extended --resume=none.ck " + test_data("run_product.csv"), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"/bin/bash", "-c",
                                  std::string(GEPFIT_BIN) + " " + c.args};
    const run_result plain = run_command(args, "", folder.path());
    EXPECT_EQ(plain.status, c.status);
    const run_result run = run_shell(mpi_command(3, c.args), folder.path());
    // mpirun ends with the first failing rank's status, never a hang.
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(console(run.out), console(plain.out));
  }
}

}  // namespace
}  // namespace gepfit::testing
