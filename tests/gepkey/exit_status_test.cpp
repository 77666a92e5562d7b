// gepkey's exit status: 0 when the command did its job, 1 when it failed
// and said why on standard error (a write to standard output included),
// 2 for a wrong command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixtures.h"

namespace gepfit::testing {
namespace {

// Runs gepkey with `args` as the shell command `command` does, "$@"
// standing for gepkey and its arguments.
run_result run_gepkey_by_shell(const std::string& command,
                               const std::vector<std::string>& args) {
  // "sh" fills $0, so "$@" in the command expands to the gepkey binary followed by the arguments.
  std::vector<std::string> all{"/bin/sh", "-c", command, "sh", GEPKEY_BIN};
  all.insert(all.end(), args.begin(), args.end());
  return run_command(all);
}

TEST(GepkeyExitStatusTest, SuccessFailureOrAWrongCommandLine) {
  const temp_folder folder;
  const std::string& dir = folder.path();
  const std::string key =
      write_key(dir, "sum.key", 2, {make_key(0.5, 2.0, "+ab")});
  const std::string bad = dir + "/bad.key";
  write_file(bad, std::string("\x02\x00\x00", 3));
  const std::string data = dir + "/rows.csv";
  write_file(data, "y,u,v\n1,1,2\n2,3,4\n");
  const std::string full =
      "gepkey: standard output: cannot be written: No space left on device\n";
  const std::string usage = "Run with --help for more information.\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // /dev/full refuses every write with "No space left on device", so the failure shows up only
    // when gepkey checks its writes to standard output.
    bool to_full_device;  // standard output on /dev/full, which takes nothing
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {"show",
       {"show", key},
       false,
       0,
       "Key file " + key +
           ": 2 input variables, 1 appended variable.\n"
           "Inputs: a b\n"
           "c = 2 * (a+b) + (0.5)\t R-square = 0.500000\n"
           "Final model over the inputs:\n"
           "c = 2 * (a+b) + (0.5)\n",
       ""},
      {"predict", {"predict", key, data}, false, 0, "6.5\n14.5\n", ""},
      {"export",
       {"export", "--lang", "latex", key},
       false,
       0,
       "% The final model of the gepfit key file " + key +
           ", exported by gepkey.\n"
           "% As gepfit computes them: x/0 is -sign(x) (0/0 is 0), the power,\n"
           "% log and square root take |a|, the cube root keeps the sign, and\n"
           "% round takes halves away from zero.\n"
           "\\begin{aligned}\n"
           "c &= 2 \\cdot \\left(a + b\\right) + 0.5\n"
           "\\end{aligned}\n",
       ""},
      {"show to a full device", {"show", key}, true, 1, "", full},
      {"predict to a full device", {"predict", key, data}, true, 1, "", full},
      {"export to a full device",
       {"export", "--lang", "c", key},
       true,
       1,
       "",
       full},
      {"help to a full device", {"--help"}, true, 1, "", full},
      {"endless key file",
       {"show", "/dev/zero"},
       false,
       1,
       "",
       "gepkey: /dev/zero: the file is longer than the 1443192 bytes of the "
       "longest key file (48 records of genes of head length 4096 and a run "
       "summary of 1048576 bytes)\n"},
      {"bad key file",
       {"predict", bad, data},
       false,
       1,
       "",
       "gepkey: " + bad +
           ": the file is shorter than its 8-byte header: it holds 3 bytes\n"},
      {"unknown option",
       {"export", "--colour", "--lang", "c", key},
       false,
       2,
       "",
       "The following argument was not expected: --colour\n" + usage},
      {"missing argument",
       {"predict", key},
       false,
       2,
       "",
       "DATAFILE is required\n" + usage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // exec replaces the shell with gepkey, so the status seen is gepkey's own.
    const run_result run =
        c.to_full_device ? run_gepkey_by_shell("exec \"$@\" >/dev/full", c.args)
                         : run_gepkey(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(GepkeyExitStatusTest, MemoryThatRunsOutIsAFailure) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's own reservations exceed the address-space limit set below, so that limit could
  // not tell a real out-of-memory failure apart.
  GTEST_SKIP() << "the address sanitizer reserves more than the limit";
#endif
  // A million rows of a target and four inputs take 40 MB as doubles
  // alone: more than the address space the limit leaves.
  const temp_folder folder;
  const std::string& dir = folder.path();
  const std::string key =
      write_key(dir, "four.key", 4, {make_key(0.0, 1.0, "+ab")});
  const std::string data = dir + "/large.csv";
  std::string rows;
  for (int i = 0; i < 1000000; ++i) rows += "1,2,3,4,5\n";
  write_file(data, rows);
  // ulimit -v counts kilobytes, so 40000 caps the address space at about 40 MB, and exec makes the
  // run under that cap gepkey's own.
  const run_result run = run_gepkey_by_shell("ulimit -v 40000 && exec \"$@\"",
                                             {"predict", "--score", key, data});
  // The large file is deleted as soon as the run ends.
  std::remove(data.c_str());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "gepkey: out of memory\n");
}

}  // namespace
}  // namespace gepfit::testing
