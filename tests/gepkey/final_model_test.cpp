// The model a run found in the end, kept in the key file's run summary:
// the pass that beat the target and the input that met it at screening.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "fixtures.h"

namespace gepfit::testing {
namespace {

// y = 2.5·a·b + 1 without noise, on a grid of rows.
std::string exact_law(int first, int rows) {
  std::string text = "y,a,b\n";
  for (int i = first; i < first + rows; ++i) {
    const double a = 0.5 + (i % 7) * 0.37;
    const double b = 0.25 + (i % 11) * 0.29;
    char line[128];
    std::snprintf(line, sizeof line, "%.17g,%.17g,%.17g\n", 2.5 * a * b + 1,
                  a, b);
    text += line;
  }
  return text;
}

// The slope and intercept of show's final model line.
std::pair<double, double> final_coefficients(const std::string& shown) {
  const std::vector<std::string> lines = lines_of(shown);
  const std::string& last = lines.back();
  const std::size_t eq = last.find(" = ");
  const std::size_t plus = last.rfind(" + (");
  return {number(last.substr(eq + 3)), number(last.substr(plus + 4))};
}

TEST(FinalModelTest, PassThatBeatTheTargetIsTheModel) {
  const temp_folder dir;
  write_file(dir / "train.csv", exact_law(0, 60));
  write_file(dir / "test.csv", exact_law(1000, 40));
  const fitted_run fitted = fit(dir / "train.csv", {"-e0.99999", "-i2000"});
  ASSERT_EQ(fitted.run.status, 0);
  ASSERT_NE(fitted.run.out.find("R-square target reached at round 0."),
            std::string::npos)
      << fitted.run.out;
  // The records the classic layout holds: none.
  EXPECT_EQ(read_file(fitted.key_path).substr(4, 4), le_int(0));

  const run_result shown = run_gepkey({"show", fitted.key_path});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("Inputs: a b\n"), std::string::npos);
  EXPECT_NE(shown.out.find("R-square = 1.000000"), std::string::npos);
  const auto [slope, intercept] = final_coefficients(shown.out);
  // 2.5 · a·b, or −2.5 · (−a·b): the formula may carry the sign.
  EXPECT_NEAR(std::abs(slope), 2.5, 1e-12) << shown.out;
  EXPECT_NEAR(intercept, 1.0, 1e-12) << shown.out;

  const run_result scored =
      run_gepkey({"predict", "--score", fitted.key_path, dir / "test.csv"});
  ASSERT_EQ(scored.status, 0) << scored.err;
  EXPECT_GT(number(lines_of(scored.out).at(1).substr(11)), 0.999);
}

TEST(FinalModelTest, ScreenedInputIsTheModel) {
  const fitted_run fitted = fit(example("single.csv"), {});
  ASSERT_EQ(fitted.run.status, 0);
  const run_result shown = run_gepkey({"show", fitted.key_path});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_TRUE(std::regex_search(
      shown.out,
      std::regex("Final model over the inputs:\nd = 2\\.48272[0-9]* \\* x2 \\+ "
                 "\\(1\\.137009[0-9]*\\)\n$")))
      << shown.out;
  const run_result predicted =
      run_gepkey({"predict", fitted.key_path, example("single.csv")});
  EXPECT_EQ(predicted.status, 0) << predicted.err;
  EXPECT_EQ(lines_of(predicted.out).size(), 30u);
}

// A key file without its run summary, as peers write it, and one whose
// summary is damaged: the records are read all the same.
TEST(FinalModelTest, RecordsReadWithoutAWholeSummary) {
  const fitted_run fitted =
      fit(example("formula.csv"), {"-i100", "-p60", "-b2", "-e0.999"});
  const std::string bytes = read_file(fitted.key_path);
  const std::size_t tag = bytes.find("gepfit\x1a\x01");
  ASSERT_NE(tag, std::string::npos);
  const temp_folder dir;
  const struct {
    const char* name;
    std::string bytes;
    std::string warning;  // what ends the warning, "" for none
  } cases[] = {
      {"records alone", bytes.substr(0, tag), ""},
      {"summary cut", bytes.substr(0, bytes.size() - 3),
       " bytes of content but holds " +
           std::to_string(bytes.size() - tag - 23) + "\n"},
      {"bit flipped",
       bytes.substr(0, bytes.size() - 9) + '\x55' +
           bytes.substr(bytes.size() - 8),
       "its checksum does not match its bytes\n"},
  };
  const std::string plain =
      run_gepkey({"show", "--names", "x1,x2,x3,x4", fitted.key_path}).out;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir / "k.key", c.bytes);
    const run_result shown =
        run_gepkey({"show", "--names", "x1,x2,x3,x4", dir / "k.key"});
    EXPECT_EQ(shown.status, 0);
    if (c.warning.empty()) {
      EXPECT_EQ(shown.err, "");
    } else {
      EXPECT_TRUE(shown.err.starts_with(
          "gepkey: warning: " + (dir / "k.key") +
          ": the run summary after the records is not used: "))
          << shown.err;
      EXPECT_TRUE(shown.err.ends_with(c.warning)) << shown.err;
    }
    // The appended variables, and the last of them as the final model.
    const std::size_t written = plain.find("Inputs:");
    EXPECT_EQ(shown.out.substr(shown.out.find("Inputs:")),
              plain.substr(written));
  }
}

}  // namespace
}  // namespace gepfit::testing
