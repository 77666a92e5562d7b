// Bad input to the extended search: every case ends with a clear message
// and the status a script can act on, never a crash, and never success
// without a model.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace gepfit::testing {
namespace {

// y = 2a + b^2 over `rows` rows, every value formatted by `value`.
std::string law_rows(int rows, const char* header = "y,a,b\n") {
  // The header is copied as given, so a caller can pass one with odd names, duplicates or control
  // bytes. Each field comes from std::to_string, which prints six decimals: for i = 1, a =
  // 0.142857, b = sin(1) = 0.841471 and y = 0.285714 + 0.708073 = 0.993787.
  std::string text = header;
  for (int i = 0; i < rows; ++i) {
    const double a = i / 7.0, b = std::sin(i);
    text += std::to_string(2 * a + b * b) + "," + std::to_string(a) + "," +
            std::to_string(b) + "\n";
  }
  return text;
}

// The law's rows with the field `column` of row `row` (from 1) replaced.
std::string with_field(int row, int column, const std::string& field) {
  std::string text = "y,a,b\n";
  for (int i = 0; i < 30; ++i) {
    const double a = i / 7.0, b = std::sin(i);
    std::string fields[] = {std::to_string(2 * a + b * b), std::to_string(a),
                            std::to_string(b)};
    // Column 0 is the target y, 1 is a and 2 is b.
    if (i + 1 == row) fields[column] = field;
    text += fields[0] + "," + fields[1] + "," + fields[2] + "\n";
  }
  return text;
}

// 30 inputs without a header; the target follows the last two.
std::string thirty_inputs() {
  std::string text;
  // 40 rows of 31 fields. `row` begins with a comma, so the target comes first and the 30 inputs
  // follow. Input k holds (i * (k + 3)) % 17, so the last two inputs (k = 28, 29) are the x29 and
  // x30 below. For i = 1: x29 = 14, x30 = 15, and the target is 3 * 15 + 14 * 14 = 241.
  for (int i = 0; i < 40; ++i) {
    std::string row;
    for (int k = 0; k < 30; ++k)
      row += "," + std::to_string((i * (k + 3)) % 17);
    const double x29 = (i * 31) % 17, x30 = (i * 32) % 17;
    text += std::to_string(3 * x30 + x29 * x29) + row + "\n";
  }
  return text;
}

// 30 rows of y = f i^2, a = f i and b = f (i % 5), with f = `factor`. %.17g prints each double so
// that it reads back to the same value. With f = 1e300, the largest y is 9e302, which is still a
// finite double.
std::string scaled(double factor) {
  std::string text = "y,a,b\n";
  for (int i = 1; i <= 30; ++i) {
    char line[128];
    std::snprintf(line, sizeof line, "%.17g,%.17g,%.17g\n", factor * i * i,
                  factor * i, factor * (i % 5));
    text += line;
  }
  return text;
}

// A `status` of -1 accepts any exit status that passes the range checks. An empty `text` matches
// any output, because find("") returns 0.
struct bad_case {
  const char* name;
  std::string contents;  // the data file
  std::vector<std::string> options;
  int status;
  std::string text;  // found in standard output or standard error
};

std::vector<bad_case> cases() {
  const std::string law = law_rows(30);
  std::vector<bad_case> all = {
      {"nan target",
       with_field(17, 0, "nan"),
       {},
       1,
       "The target is not a finite number in row 17.\n"},
      {"inf target",
       with_field(3, 0, "inf"),
       {},
       1,
       "The target is not a finite number in row 3.\n"},
      {"nan input",
       with_field(5, 2, "nan"),
       {},
       1,
       "Input b is not a finite number in row 5;"},
      {"constant target",
       "y,a\n4,1\n4,2\n4,3\n",
       {},
       1,
       "The target has the same value in every row"},
      {"one row",
       "y,a\n4,1\n",
       {},
       1,
       "The extended search needs at least 2 rows;"},
      {"thirty inputs, no header", thirty_inputs(), {"-v30"}, 0, "x30"},
      {"header names",
       law_rows(30, "y,speed,mass\n"),
       {},
       0,
       "\nFinal model: R-square = "},
      {"control byte in a header name",
       law_rows(30, "y,a\033[31mRED,b\n"),
       {},
       1,
       "Column 2 of the header of data.csv holds the control byte \\x1B; "},
      {"two inputs of one name",
       law_rows(30, "y,x,x\n"),
       {},
       1,
       "Columns 2 and 3 of the header of data.csv are both named x; "},
      {"names that are no identifiers",
       law_rows(30, "y,a+b,v{m/s}\n"),
       {},
       0,
       "\"a+b\""},
      {"huge values", scaled(1e300), {}, 1, "out of the range of double"},
      {"tiny values", scaled(1e-300), {}, 1, "out of the range of double"},
      {"huge inputs, fine target", scaled(1e100), {}, -1, ""},
      {"-b0", law, {"-b0"}, 2, "-b error: "},
      {"-b-1", law, {"-b-1"}, 2, "-b error: "},
      {"-i0", law, {"-i0"}, 2, "-i error: "},
      {"-i-5", law, {"-i-5"}, 2, "-i error: "},
      {"-o?", law, {"-o?"}, 2, "-o error.\n"},
      {"-O+?", law, {"-O+?", "--constants=0"}, 2, "-O error.\n"},
      {"-oAb", law, {"-oAb"}, 2, "-o error.\n"},
      {"-h huge", law, {"-h5000"}, 2, "-h error: "},
  };
  // Four options times four values, the empty value included, add 16 cases that must each end with
  // status 2.
  for (const char* option : {"genes", "islands", "constants", "tune"}) {
    for (const char* value : {"-1", "99999999999", "two", ""}) {
      all.push_back({option,
                     law,
                     {std::string("--") + option + "=" + value},
                     2,
                     std::string("--") + option + " error: "});
    }
  }
  all.push_back({"no genes", law, {"--genes=0"}, 2, "--genes error: "});
  all.push_back({"no islands", law, {"--islands=0"}, 2, "--islands error: "});
  return all;
}

TEST(ExtendedBadInputTest, ClearMessageAndStatus) {
  const temp_folder dir;
  // All cases share one folder, and data.csv is rewritten for each case.
  for (const bad_case& c : cases()) {
    SCOPED_TRACE(c.name);
    write_file(dir / "data.csv", c.contents);
    // The case's own options come after these short limits.
    std::vector<std::string> args = {
        "--search=extended", "data.csv", "out.key", "-i40", "-p30", "-t2"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const run_result run = run_gepfit(args, "", dir.path());
    // Cases with a negative status skip the exact check but still face the range checks below.
    if (c.status >= 0) {
      EXPECT_EQ(run.status, c.status) << run.out << run.err;
    }
    EXPECT_GE(run.status, 0);
    // The status must lie in 0..127 for every case. This is how the test tells a normal exit from
    // a crash.
    EXPECT_LT(run.status, 128) << run.out << run.err;
    // Messages may go to either stream, so both are searched as one text.
    const std::string all = run.out + run.err;
    EXPECT_NE(all.find(c.text), std::string::npos) << all;
    // A run that ends with status 0 must have scored a model.
    if (run.status == 0) {
      EXPECT_EQ(all.find("No model scored."), std::string::npos) << all;
    }
  }
}

// 300 rows of a law, line 51 (row 50) replaced: the extended search
// refuses the file before any search, where it once read 49 rows or read
// the word as 0. The classic run reads such files as it always has.
TEST(ExtendedBadInputTest, RefusesFieldsThatAreNoNumbers) {
  const temp_folder dir;
  const struct {
    const char* line;
    std::string out;
  } cases[] = {
      {"0.1,2,,3", "Line 51, column 3 of data.csv is empty.\n"},
      {"0.1,2,NA", "Line 51, column 3 of data.csv is not a number.\n"},
      {"?,2,3", "Line 51, column 1 of data.csv is not a number.\n"},
      {"0.1,2", "Line 51 of data.csv has fewer than 3 fields.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string text = law_rows(300);
    std::size_t at = 0;
    for (int line = 1; line < 51; ++line) at = text.find('\n', at) + 1;
    // Only that line's text is replaced, and its newline is kept.
    text.replace(at, text.find('\n', at) - at, c.line);
    write_file(dir / "data.csv", text);
    const run_result run = run_gepfit(
        {"--search=extended", "data.csv", "out.key", "-i40", "-p30", "-t1"}, "",
        dir.path());
    EXPECT_EQ(run.status, 1);
    // The input count is printed before the refusal. No key file may exist afterwards, so the
    // refusal comes before any search writes one.
    EXPECT_EQ(run.out, "Reading 2 input variables per row.\n" + c.out);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.key"));
    // The classic run reads the same file with status 0.
    const run_result classic =
        run_gepfit({"data.csv", "-i5", "-p30", "-b1", "-t1"}, "", dir.path());
    EXPECT_EQ(classic.status, 0) << classic.out;
  }
}

TEST(ExtendedBadInputTest, DataFromAPipeAndKeyFolders) {
  const temp_folder dir;
  write_file(dir / "data.csv", law_rows(30));
  // The shell feeds data.csv on standard input, so the extended search reads its data through
  // /dev/stdin and not from a named file.
  const std::string run = std::string(GEPFIT_BIN) +
                          " --search=extended /dev/stdin out.key -i40 -p30 "
                          "-t2 < data.csv";
  const run_result piped = run_command({"/bin/sh", "-c", run}, "", dir.path());
  EXPECT_EQ(piped.status, 0) << piped.out;
  EXPECT_NE(piped.out.find("\nFinal model: R-square = "), std::string::npos);

  // `plain` is a regular file, so plain/out.key fails with "Not a directory".
  write_file(dir / "plain", "");
  const struct {
    const char* key;
    std::string out;
  } folders[] = {
      {"missing/out.key",
       "Cannot write key file missing/out.key: No such file or directory.\n"},
      {"plain/out.key",
       "Cannot write key file plain/out.key: Not a directory.\n"},
  };
  for (const auto& f : folders) {
    SCOPED_TRACE(f.key);
    const run_result run =
        run_gepfit({"--search=extended", "data.csv", f.key}, "", dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, f.out);
  }
}

}  // namespace
}  // namespace gepfit::testing
