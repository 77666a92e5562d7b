// At a terminal: the live progress line, --help and --version.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace gepfit::testing {
namespace {

// A run long enough for the progress line to be drawn several times.
const std::vector<std::string> k_long_run = {"-e1", "-i30000", "-p200", "-b1",
                                             "-t1"};

// The data file comes first, followed by the given options in order.
std::vector<std::string> product_run(const std::vector<std::string>& options) {
  std::vector<std::string> args{test_data("run_product.csv")};
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

// The run with both streams on a pseudo-terminal, as `script` records it.
std::string run_on_terminal(const std::vector<std::string>& options) {
  // Arguments are joined with single spaces and no quoting, so none of them may contain a space.
  std::string command = GEPFIT_BIN;
  for (const std::string& arg : product_run(options)) command += " " + arg;
  // script -qec runs the command on a pseudo-terminal: -q keeps script's own notices out, -e
  // passes on the child's exit status, and /dev/null throws away the typescript file. What the
  // terminal showed comes back as run.out.
  const run_result run =
      run_command({"/usr/bin/script", "-qec", command, "/dev/null"});
  EXPECT_EQ(run.status, 0);
  // The terminal ends lines with a carriage return and a newline.
  return std::regex_replace(run.out, std::regex("\r\n"), "\n");
}

// Each redraw is a carriage return, an optional "pass ..." text and then ESC[K, which erases to
// the end of the line. Removing every match leaves the plain report.
const std::regex k_progress("\r(pass [^\r\n]*)?\x1b\\[K");

TEST(ProgressLineTest, DrawnOnATerminalAndGoneFromTheText) {
  std::vector<std::string> options = k_long_run;
  const std::string screen = run_on_terminal(options);
  EXPECT_TRUE(std::regex_search(
      screen, std::regex("\rpass 0  generation [0-9]+/30000  best R-square "
                         "0\\.[0-9]{6}  [0-9]+ gen/s  [0-9.]+ s\x1b\\[K")))
      << screen;
  // With its output piped, the run writes no escape sequence. The terminal text without its
  // progress lines must equal standard error followed by standard output, so all of the
  // standard-error text comes before any report line.
  const run_result piped = run_gepfit(product_run(options));
  EXPECT_EQ(piped.err.find('\x1b'), std::string::npos);
  EXPECT_EQ(mask_timing(std::regex_replace(screen, k_progress, "")),
            mask_timing(piped.err + piped.out));

  // --no-progress removes every escape sequence, even on a terminal.
  options.push_back("--no-progress");
  EXPECT_EQ(run_on_terminal(options).find('\x1b'), std::string::npos);
}

TEST(ProgressLineTest, ExtendedSearchShowsEveryIsland) {
  const std::vector<std::string> options = {"--search=extended", "-i600",
                                            "-p100", "-t1"};
  const std::string screen = run_on_terminal(options);
  // The extended search's line starts with "generation" rather than "pass" and shows four island
  // figures.
  const std::regex line(
      "\rgeneration [0-9]+/600  best R-square [0-9.]+  islands( [0-9.]+){4}  "
      "[0-9.]+ s\x1b\\[K");
  EXPECT_TRUE(std::regex_search(screen, line)) << screen;
  const run_result piped = run_gepfit(product_run(options));
  EXPECT_EQ(piped.err.find('\x1b'), std::string::npos);
  const std::regex any_line("\r(generation [^\r\n]*)?\x1b\\[K");
  EXPECT_EQ(mask_timing(std::regex_replace(screen, any_line, "")),
            mask_timing(piped.err + piped.out));
}

// With the report going to a file (gepfit ... | tee log alike), the status
// line stays off the terminal the errors go to.
TEST(ProgressLineTest, ExtendedLineOnlyWhenBothStreamsShareTheTerminal) {
  const temp_folder dir;
  std::string command = std::string(GEPFIT_BIN) + " --search=extended";
  for (const std::string& arg : product_run({"-i600", "-p100", "-t1"})) {
    command += " " + arg;
  }
  // Inside the pseudo-terminal, standard output goes to report.txt while standard error stays on
  // the terminal. Neither one gets the line.
  const run_result run = run_command(
      {"/usr/bin/script", "-qec", command + " > report.txt", "/dev/null"}, "",
      dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
  const std::string report = read_file(dir / "report.txt");
  EXPECT_EQ(report.find('\x1b'), std::string::npos);
  EXPECT_NE(report.find("\nFinal model: "), std::string::npos) << report;
}

// Generations slow enough that the line is redrawn between migrations, at
// generations no migration reports.
TEST(ProgressLineTest, ExtendedLineRedrawnWhileTheIslandsEvolve) {
  const temp_folder dir;
  std::string rows = "y,a,b\n";
  // 50,000 rows slow each generation enough that the line appears at generation 1 or 2 of 3.
  for (int i = 0; i < 50000; ++i) {
    rows += std::to_string(i % 13 * (i % 7)) + "," + std::to_string(i % 13) +
            "," + std::to_string(i % 7) + "\n";
  }
  write_file(dir / "big.csv", rows);
  const std::string command =
      std::string(GEPFIT_BIN) + " --search=extended big.csv -e1 -i3 -p300 -t1";
  const run_result run = run_command(
      {"/usr/bin/script", "-qec", command, "/dev/null"}, "", dir.path());
  EXPECT_TRUE(std::regex_search(
      run.out, std::regex("\rgeneration [12]/3  best R-square ")))
      << run.out;
}

TEST(LongOptionsTest, HelpVersionAndUnknownNames) {
  // The version test matches a pattern only: a three-part number, followed by the GSL and OpenMP
  // versions.
  const std::string version =
      "[0-9]+\\.[0-9]+\\.[0-9]+\nbuilt with GSL [0-9.]+, OpenMP [0-9.]+ "
      "\\([0-9]+\\)\n";
  // Each run happens while the array is being built, so every case holds a finished run_result.
  const struct {
    const char* name;
    run_result run;
    int status;
    std::string out;  // a regular expression for standard output
  } cases[] = {
      {"gepfit version", run_gepfit({"--version"}), 0, "gepfit " + version},
      {"gepkey version", run_gepkey({"--version"}), 0, "gepkey " + version},
      {"help", run_gepfit({"--help"}), 0,
       "Usage: .*gepfit \\[options\\] infile \\[outfile\\]\n(.*\n)*"
       "Long options: .*\n--search=NAME .*\n( .*\n)*"
       "--genes=N .*\n--islands=N .*\n--constants=N .*\n--tune=N .*\n .*\n"
       "--transforms=N .*\n .*\n"
       "--time=S .*\n( .*\n)*"
       "--checkpoint=F .*\n .*\n--resume=F .*\n .*\n"
       "--no-progress .*\n"
       "--help .*\n"
       "--version .*\n"},
      {"unknown", run_gepfit({"--colour", "data"}), 2, "No such option: -\n"},
      {"bare dashes", run_gepfit({"--", "data"}), 2, "No such option: -\n"},
      {"flag with a value", run_gepfit({"--help=yes", "data"}), 2,
       "No such option: -\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.run.status, c.status);
    // regex_match has to cover the whole of standard output, not just part of it.
    EXPECT_TRUE(std::regex_match(c.run.out, std::regex(c.out))) << c.run.out;
  }
}

}  // namespace
}  // namespace gepfit::testing
