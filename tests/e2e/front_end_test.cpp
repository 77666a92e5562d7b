/*
 * Runs the gepfit binary as a child process through run_gepfit or run_command and compares its
 * standard output, standard error and exit status with exact text. Standard error starts with the
 * banner on every run except the one with no arguments. Elapsed times are passed through
 * mask_timing before comparing, as in "Elapsed # seconds". The cases cover the usage text, extra
 * help, each kind of early end with its status, a run that ends at screening along with its key
 * file, the answers read at the variable-count prompt, and input read from a named pipe.
 */
#include <gtest/gtest.h>
#include <omp.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "keyfile/key_file_reader.h"
#include "support/run_binary.h"

namespace gepfit {
namespace {

using testing::example;
using testing::run_gepfit;
using testing::test_data;

// The help run and every EndsWithOneMessage case expect this first on standard error, while the
// run with no arguments expects standard error to be empty.
const std::string k_banner = "Gene Expression Programming for Regression\n";

// wide_linear.csv has 5 input columns, so passing -v3 makes the program ask before it uses only
// the first 3. The path is part of the question, so the text is built for each path.
std::string prompt_for(const std::string& path) {
  return "5 input vars are detected in " + path +
         ", use only the first 3. [y/n]? ";
}

TEST(FrontEndTest, NoArgumentsPrintsUsage) {
  // The thread line of the usage text depends on the machine: with 8 threads available it reads
  // "(0~8)(default: 4)", and with 2 it reads "(0~2)(default: 2)".
  const int available = omp_get_max_threads();
  char threads[100];
  std::snprintf(threads, sizeof threads,
                "-t#      Number of threads (0~%d)(default: %d)\n", available,
                std::min(available, 4));
  // GEPFIT_BIN is the argv[0] the binary was started with, and the usage text echoes it. The space
  // after "[outfile]" is part of the expected text.
  const std::string usage =
      "Usage: " + std::string(GEPFIT_BIN) +
      " [options] infile [outfile] \n"
      "Gene Expression Programming for Regression\n"
      "-v#      Read first # available input vars from infile (default: 26)\n"
      "-o*      Set of 1-operand function symbols (default: ACDELQRS)\n"
      "-O*      Set of 2-operand function symbols (default: +*-/^)\n"
      "-i#      Maximum iterations (default: 10000)\n"
      "-n#      Maximum rows to read from input file (default: 10000)\n"
      "-h#      Head length of a gene (default: 5)\n"
      "-c#      Percentage of the population to keep for next iter (default: "
      "0.100)\n"
      "-e#      R-square target (0~0.999)(default: 0.950)\n"
      "-m#      Mutation rate (0~1) (default: 0.500)\n"
      "-x#      Crossover rate (0~1) (default: 0.400)\n"
      "-X#      Inversion rate (0~1) (default: 0.100)\n"
      "-p#      Population size (default: 100)\n"
      "-b#      Number of GEP passes (default: 3)\n"
      "-q#      Verbose level (0~2)(default: 1)\n" +
      std::string(threads) +
      "-s#      Random seed (default: 8888)\n"
      "-!       Print additional help information\n"
      "infile   File to read data from [required]\n"
      "outfile  File to write solution to [optional]\n";
  // With no arguments, the usage text goes to standard output, nothing goes to standard error, and
  // the exit status is 0.
  testing::run_result run = run_gepfit({});
  EXPECT_EQ(run.out, usage);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(FrontEndTest, HelpFollowsTheBannerOnStandardError) {
  // -! still prints the help and exits with status 0 even though -x5 is out of the 0~1 range and
  // the file does not exist. Nothing appears on standard output.
  testing::run_result run = run_gepfit({"-x5", "-!", "no-such-file"});
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            k_banner +
                "The program implements the Gene Expression Programming (GEP) "
                "algorithm.\n"
                "It discovers functional relationships between an output and "
                "multiple inputs.\n"
                "Input format: \n"
                "1. Each line is an example (observation), a header line is "
                "optional. \n"
                "2. The first column is automatically treated as the output "
                "(target) variable.\n"
                "3. Subsequent columns are input variables, internally labeled "
                "as a,b,c,...\n"
                "4. Columns must be separated by any of these: "
                "space,tab,comma,semicolon.\n"
                "Supported functions: +-*/^ACDELQRS\n"
                "a^b=pow(abs(a),b), A(a)=abs(a), C(a)=cos(a), D(a)=cubic root "
                "of a \n"
                "E(a)=exp(a), L(a)=log(a), Q(a)=sqrt(abs(a)), R(a)=round(a), "
                "S(a)=sin(a) \n"
                "The program uses OpenMP for multi-threading. Set the "
                "environment with, e.g.: \n"
                "Linux: export OMP_NUM_THREADS=8\n"
                "Windows: set OMP_NUM_THREADS=8\n");
  EXPECT_EQ(run.status, 0);
}

// Each case expects one closing message. Errors found while scanning options, and errors in
// opening or reading the file, go to standard output. Errors in checking values and limits go to
// standard error after the banner. Option and value errors end with status 2, and input errors end
// with status 1.
TEST(FrontEndTest, EndsWithOneMessage) {
  const std::string wide = test_data("wide_linear.csv");
  const std::string one_column = test_data("one_column.csv");
  const std::string header_only = test_data("header_only.csv");
  // input is fed to standard input. Among the cases: "-p" followed by "200" gets no value for -p,
  // so the population check fails. A lone "-" leaves the infile name empty. A third positional
  // prints a count error, but the program still tries to open the file. An empty answer at end of
  // input ends the run just as "n" does.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err_after_banner;
    int status;
  } cases[] = {
      {"unknown option", {"-q2", "-z", "-!"}, "", "No such option: z\n", "", 2},
      {"bad symbols", {"-O+-*/^ABCDEF", wide}, "", "-O error.\n", "", 2},
      {"value check",
       {"-p1", "-n1", wide},
       "",
       "",
       "-p error: Population size must be greater than 1.\n",
       2},
      {"value as its own argument",
       {"-p", "200"},
       "",
       "",
       "-p error: Population size must be greater than 1.\n",
       2},
      {"too many variables",
       {"-v31", wide},
       "",
       "",
       "# terminals cannot exceed 30. \n",
       2},
      {"no infile", {"-q2"}, "", "No input file given.\n", "", 2},
      {"missing file",
       {"/nonexistent/data.csv"},
       "",
       "Cannot open file /nonexistent/data.csv for reading.\n",
       "",
       1},
      {"lone dash", {"-"}, "", "Cannot open file  for reading.\n", "", 1},
      {"three positionals",
       {"/nonexistent/in", "out", "extra"},
       "",
       "Argument count error.\n"
       "Cannot open file /nonexistent/in for reading.\n",
       "",
       1},
      {"answered no",
       {"-v3", wide},
       "n\n",
       prompt_for(wide) + "Terminated.\n",
       "",
       1},
      {"no answer",
       {"-v3", wide},
       "",
       prompt_for(wide) + "Terminated.\n",
       "",
       1},
      {"no input variable",
       {one_column},
       "",
       "Reading 0 input variables per row.\n"
       "2 rows are read from " +
           one_column +
           ". Elapsed # seconds. \n"
           "The first 10 rows (with the header line):\n"
           "y(target) \n"
           "1.000000 \n"
           "2.000000 \n"
           "No input variable in " +
           one_column + ".\n",
       "",
       1},
      {"no observation",
       {header_only},
       "",
       "Reading 1 input variables per row.\n"
       "0 rows are read from " +
           header_only +
           ". Elapsed # seconds. \n"
           "The first 10 rows (with the header line):\n"
           "y(target) x1(a) \n"
           "No complete observation in " +
           header_only + ".\n",
       "",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The program reads c.input on standard input. That matters only for the cases that reach the
    // prompt.
    testing::run_result run = run_gepfit(c.args, c.input);
    EXPECT_EQ(testing::mask_timing(run.out), c.out);
    // Standard error always begins with the banner, and whatever follows comes from the value
    // check.
    EXPECT_EQ(run.err, k_banner + c.err_after_banner);
    EXPECT_EQ(run.status, c.status);
  }
}

// In single.csv, variable b alone reaches R-square 0.999, above the default target of 0.950. The
// run therefore stops after screening with status 0 and runs no GEP pass.
TEST(FrontEndTest, SingleVariableExampleEndsAtScreening) {
  const std::string data = example("single.csv");
  const testing::temp_folder dir;
  const std::string key = dir / "single.key";
  // The second positional is the outfile, which is where the key file is written.
  testing::run_result run = run_gepfit({data, key});
  EXPECT_EQ(
      testing::mask_timing(run.out),
      "Reading 3 input variables per row.\n"
      "30 rows are read from " +
          data +
          ". Elapsed # seconds. \n"
          "The first 10 rows (with the header line):\n"
          "y(target) x1(a) x2(b) x3(c) \n"
          "5.105100 3.238300 1.508500 1.509300 \n"
          "2.613400 3.656900 0.580000 0.074400 \n"
          "12.106700 0.375000 4.336500 -4.301400 \n"
          "4.265200 8.268500 1.238000 -2.767600 \n"
          "24.039100 6.274300 9.477100 0.771000 \n"
          "22.957700 0.465800 8.584700 -2.103900 \n"
          "4.021300 1.442600 1.177900 -1.915200 \n"
          "16.799500 5.816000 6.389100 -1.276000 \n"
          "2.693500 5.477400 0.627900 -4.404000 \n"
          "9.289600 4.275900 3.141500 0.855600 \n"
          "R-square of each input variable:\n"
          "a: 0.003 b: 0.999 c: 0.163 \n"
          "R-square target 0.950 can be met by single-variable regression:\n"
          "target ~ 2.482722*b + (1.137009),\t R-square = 0.999\n"
          "Increase the R-square target using -e option, or remove the "
          "correlated input variable.\n");
  EXPECT_EQ(run.err, k_banner);
  EXPECT_EQ(run.status, 0);
  // The key file holds no record, and its summary the screened input.
  const key_file_result read =
      decode_keyfile(testing::read_file(key), nullptr, nullptr);
  ASSERT_TRUE(read.key.has_value()) << read.error;
  EXPECT_TRUE(read.key->records.empty());
  ASSERT_TRUE(read.key->summary.has_value()) << read.key->summary_problem;
  const run_summary& summary = *read.key->summary;
  // Both the end of the run and the final model are marked as screening. The model's gene is just
  // the letter of the screened variable.
  EXPECT_EQ(summary.end, run_end::screening);
  EXPECT_EQ(summary.model_kind, final_model::screening);
  EXPECT_EQ(summary.model.gene, "b");
  // The names come from the header row: the target first, then each input column.
  EXPECT_EQ(summary.names, (std::vector<std::string>{"y", "x1", "x2", "x3"}));
}

TEST(FrontEndTest, PromptReadsEveryCharacterFromStandardInput) {
  const std::string wide = test_data("wide_linear.csv");
  // The answers are read one character at a time. 'x' and the newline after it each bring the
  // prompt back, and 'y' is accepted, so the prompt appears three times before the newline and the
  // report. After that, a is exact: y = 2a + 1 on rows a = 1..4, with y = 3, 5, 7, 9.
  testing::run_result run = run_gepfit({"-v3", wide}, "x\ny\n");
  const std::string prompt = prompt_for(wide);
  EXPECT_EQ(testing::mask_timing(run.out),
            prompt + prompt + prompt +
                "\n"
                "Reading 3 input variables per row.\n"
                "4 rows are read from " +
                wide +
                ". Elapsed # seconds. \n"
                "The first 10 rows (with the header line):\n"
                "y(target) x1(a) x2(b) x3(c) x4(d) x5(e) \n"
                "3.000000 1.000000 7.000000 2.000000 \n"
                "5.000000 2.000000 1.000000 8.000000 \n"
                "7.000000 3.000000 5.000000 5.000000 \n"
                "9.000000 4.000000 2.000000 1.000000 \n"
                "R-square of each input variable:\n"
                "a: 1.000 b: 0.266 c: 0.060 \n"
                "R-square target 0.950 can be met by single-variable "
                "regression:\n"
                "target ~ 2.000000*a + (1.000000),\t R-square = 1.000\n"
                "Increase the R-square target using -e option, or remove the "
                "correlated input variable.\n");
  EXPECT_EQ(run.status, 0);
}

// A pipe cannot be rewound: reading it must give what the file gives.
TEST(FrontEndTest, ReadsDataFromAPipe) {
  const std::string data = example("single.csv");
  const testing::temp_folder folder;
  const std::string& dir = folder.path();
  const std::string fifo = dir + "/data.pipe";
  // The FIFO is created inside the temporary folder with owner-only permissions, so the program
  // reads data that can only be read once, in order.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // In the sh -c script, $0 is the binary, $1 the data file and $2 the FIFO. cat fills the FIFO in
  // the background while exec runs gepfit on the FIFO, so the exit status is gepfit's own.
  testing::run_result piped = testing::run_command(
      {"/bin/sh", "-c", "cat \"$1\" > \"$2\" & exec \"$0\" \"$2\"", GEPFIT_BIN,
       data, fifo});
  std::string expected = testing::mask_timing(run_gepfit({data}).out);
  // Only the first mention of the data path is swapped for the FIFO path. The report names the
  // input once, in the line giving the number of rows read.
  expected.replace(expected.find(data), data.size(), fifo);
  EXPECT_EQ(testing::mask_timing(piped.out), expected);
  EXPECT_EQ(piped.status, 0);
}

}  // namespace
}  // namespace gepfit
