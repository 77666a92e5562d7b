// Input that people do not mean to give: every case ends with a clear last
// line and the status a script can act on, never a crash or a hang.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace gepfit::testing {
namespace {

// 3000 bytes from a fixed seed, so every run feeds the same bytes.
std::string binary_bytes() {
  std::mt19937 bits(7);
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>(bits()));
  return bytes;
}

// Three rows of 10001 fields each, a target and 10000 inputs, each value row*column mod 97.
std::string wide_rows() {
  std::string text;
  for (int row = 1; row <= 3; ++row) {
    for (int column = 0; column <= 10000; ++column) {
      text += std::to_string(row * column % 97) + (column < 10000 ? " " : "\n");
    }
  }
  return text;
}

// A first row whose middle field is 1048576 digits of 2, followed by three short rows.
std::string long_line() {
  return "1 " + std::string(1 << 20, '2') + " 3\n2 4 5\n3 1 1\n4 2 2\n";
}

struct BadInputCase {
  const char* name;
  std::string contents;  // the data file; empty for the bundled product data
  std::vector<std::string> options;
  std::string input;   // standard input
  std::string err;     // after the banner
  std::string ending;  // how standard output ends
  // Expected exit status: 2 for a refused option, 1 for the other refusals, 0 for a run that
  // finishes.
  int status;
};

TEST(BadInputTest, EndsWithAClearMessage) {
  // The timing line with its seconds shown as #, the form the output is compared in after
  // mask_timing.
  const std::string timing = "CPU time # seconds. Wall time # seconds. \n";
  // Option errors appear on standard error after the banner with nothing expected at the end of
  // standard output, while data faults appear as the last line of standard output. Counts too big
  // to hold clamp to 2147483647, as the -p1e20 and -i99999999999 cases show; the 10,000-column
  // runs ask on standard input before keeping only some columns, and with no answer the run ends
  // with "Terminated.".
  const BadInputCase cases[] = {
      {"binary file",
       binary_bytes(),
       {"-i5", "-p10"},
       "",
       "",
       "No input variable in data.\n",
       1},
      {"header only",
       "y,x1,x2\n",
       {},
       "",
       "",
       "No complete observation in data.\n",
       1},
      {"special numbers",
       "y x1 x2\n1 inf 2\n2 nan 3\n3 1e400 -0\n4 0x1p3 5\n5 -0 0x10\n",
       {"-i5", "-p10"},
       "",
       "",
       "Cannot do better! Quit at round 0.\n" + timing,
       0},
      {"10,000 columns, no answer",
       wide_rows(),
       {},
       "",
       "",
       "use only the first 26. [y/n]? Terminated.\n",
       1},
      {"10,000 columns, first 30",
       wide_rows(),
       {"-v30", "-i5", "-p10"},
       "y",
       "",
       "Cannot do better! Quit at round 0.\n" + timing,
       0},
      {"a 1 MB line",
       long_line(),
       {"-i5", "-p10"},
       "",
       "",
       "Cannot do better! Quit at round 0.\n" + timing,
       0},
      {"rows of varying length",
       "y a b\n1 2 3\n2 3 4 5\n3 4\n4 5 6\n",
       {},
       "",
       "",
       "2 rows are read from data. Elapsed # seconds. \n"
       "The first 10 rows (with the header line):\n"
       "y(target) a(a) b(b) \n"
       "1.000000 2.000000 3.000000 \n"
       "2.000000 3.000000 4.000000 \n"
       "R-square of each input variable:\n"
       "a: 1.000 b: 1.000 \n"
       "R-square target 0.950 can be met by single-variable regression:\n"
       "target ~ 1.000000*a + (-1.000000),\t R-square = 1.000\n"
       "Increase the R-square target using -e option, or remove the "
       "correlated input variable.\n",
       0},
      // A key file with such names would be refused by its readers.
      {"control byte in a header name",
       "y,a\033[31mRED,b\n1,2,3\n2,3,4\n",
       {},
       "",
       "",
       "Column 2 of the header of data holds the control byte \\x1B; name it "
       "in printable characters.\n",
       1},
      {"two inputs of one name",
       "y x x x\n1 2 3 4\n2 3 4 5\n",
       {},
       "",
       "",
       "Columns 2 and 3 of the header of data are both named x; each input "
       "needs a name of its own.\n",
       1},
      {"population too large to count",
       "",
       {"-p1e20"},
       "",
       "",
       "Not enough memory for a population of 2147483647 genes of 11 "
       "symbols.\n",
       1},
      {"population too large",
       "",
       {"-p2000000000"},
       "",
       "",
       "Not enough memory for a population of 2000000000 genes of 11 "
       "symbols.\n",
       1},
      // Past the longest head a key file may hold, refused at once.
      {"head too long to count",
       "",
       {"-h1e12"},
       "",
       "-h error: Gene head length must range in 1 ~ 4096.\n",
       "",
       2},
      {"head too long",
       "",
       {"-h1000000000"},
       "",
       "-h error: Gene head length must range in 1 ~ 4096.\n",
       "",
       2},
      {"iterations beyond 32 bits",
       "",
       {"-i99999999999", "-e0.2", "-p10"},
       "",
       "",
       "R-square target reached at round 0. Done.\n" + timing,
       0},
      {"negative rows",
       "",
       {"-n-5"},
       "",
       "-n error: Max rows must be greater than 1.\n",
       "",
       2},
      {"population not a number",
       "",
       {"-pnan"},
       "",
       "-p error: Population size must be greater than 1.\n",
       "",
       2},
  };
  // One folder serves all cases; each written file replaces the last, and the binary runs inside
  // the folder.
  const temp_folder folder;
  const std::string& dir = folder.path();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string data = test_data("run_product.csv");
    if (!c.contents.empty()) {
      write_file(dir + "/data", c.contents);
      // A relative name, so the messages speak of "data" as the expected text does.
      data = "data";
    }
    std::vector<std::string> args{data};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const run_result run = run_gepfit(args, c.input, dir);
    EXPECT_EQ(run.status, c.status);
    // Standard error must be exactly the banner followed by the expected text.
    EXPECT_EQ(run.err, "Gene Expression Programming for Regression\n" + c.err);
    const std::string out = mask_timing(run.out);
    // Guards the substr below, whose start would wrap to a huge value and throw if the output were
    // shorter than the expected ending.
    ASSERT_GE(out.size(), c.ending.size()) << out;
    EXPECT_EQ(out.substr(out.size() - c.ending.size()), c.ending);
  }
}

// The clamped iteration count must also appear in the settings line, not only in how the run ends.
TEST(BadInputTest, ClampedIterationsReachTheSettings) {
  const run_result run = run_gepfit(
      {test_data("run_product.csv"), "-i99999999999", "-e0.2", "-p10"});
  EXPECT_NE(run.out.find("Max iter = 2147483647, Popsize = 10"),
            std::string::npos);
}

}  // namespace
}  // namespace gepfit::testing
