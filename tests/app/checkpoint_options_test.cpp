/*
 * Tests that --checkpoint and --resume name their files and are refused without --search=extended.
 * scan runs scan_options as a command line would, and runs check_settings only when the scan says
 * to proceed, keeping both error texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "support/capture.h"

namespace gepfit {
namespace {

struct scanned {
  scan_outcome outcome;
  run_settings settings = default_settings();
  std::string err;
  bool checked = false;
  std::string check_err;
};

scanned scan(std::vector<std::string> args) {
  // The program's name goes first, as argv[0].
  args.insert(args.begin(), "gepfit");
  std::vector<char*> argv;
  // argv points into the strings of args, which stay alive until scan returns.
  for (std::string& arg : args) argv.push_back(arg.data());
  testing::captured_stream out, err, check_err;
  scanned run;
  run.outcome = scan_options(static_cast<int>(argv.size()), argv.data(),
                             run.settings, out.get(), err.get());
  run.err = err.text();
  if (run.outcome == scan_outcome::proceed) {
    run.checked = check_settings(run.settings, check_err.get());
    run.check_err = check_err.text();
  }
  return run;
}

TEST(CheckpointOptionsTest, NameTheFilesOfTheExtendedSearch) {
  // The cases give a value after '=' and as the next argument, an empty value and a missing one,
  // and either option without the extended search, which the scan takes and the checks refuse.
  const struct {
    std::vector<std::string> args;
    const char* checkpoint;
    const char* resume;
    const char* error;  // of the scan, then of the checks
  } cases[] = {
      {{"--search=extended", "--checkpoint=a.ck"}, "a.ck", "", ""},
      {{"--search=extended", "--resume", "b.ck", "data"}, "", "b.ck", ""},
      {{"--checkpoint=c", "--resume=c", "--search=extended"}, "c", "c", ""},
      {{"--search=extended", "--checkpoint="},
       "",
       "",
       "--checkpoint error:  is no valid value: give a file name.\n"},
      {{"--search=extended", "--resume"},
       "",
       "",
       "--resume error: nothing is no valid value: give a file name.\n"},
      {{"--checkpoint=a.ck", "data"},
       "a.ck",
       "",
       "--checkpoint and --resume need --search=extended.\n"},
      {{"--resume=a.ck"},
       "",
       "a.ck",
       "--checkpoint and --resume need --search=extended.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const scanned run = scan(c.args);
    // One expected text covers either stage, the scan's and then the checks'.
    EXPECT_EQ(run.err + run.check_err, c.error);
    EXPECT_EQ(run.outcome == scan_outcome::proceed && run.checked,
              std::string(c.error).empty());
    if (run.outcome != scan_outcome::proceed) continue;
    EXPECT_EQ(run.settings.checkpoint, c.checkpoint);
    EXPECT_EQ(run.settings.resume, c.resume);
  }
}

}  // namespace
}  // namespace gepfit
