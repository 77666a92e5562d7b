// gepkey on the key file of an extended search: the model is in the run
// summary, and the file holds no record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "expr/limits.h"
#include "fixtures.h"

namespace gepfit::testing {
namespace {

// The first name is the target and the rest name the three inputs; written into the key, they are
// what show prints as x1, x2 and x3.
const std::vector<std::string> k_header{"y", "x1", "x2", "x3"};

// The model's value on each row of three inputs, as the run computes it.
std::vector<double> model_values(const linear_model& model,
                                 const std::vector<std::vector<double>>& rows) {
  // The run's own tree builder and evaluator are used, with the default symbol sets over three
  // inputs. They give one tree per gene and read variables through the letters "abc".
  const std::vector<et_ptr> trees = build_model_trees(
      model, model_classes(3, k_default_functions1, k_default_functions2));
  EXPECT_EQ(trees.size(), model.genes.size());
  std::vector<double> values;
  for (const std::vector<double>& row : rows) {
    values.push_back(eval_linear_model(model, trees, "abc", row.data()));
  }
  return values;
}

// Values are joined by commas and written with %.17g, the exact text predict's output is expected
// to match line for line.
std::string line_of(const std::vector<double>& values) {
  std::string text;
  char field[64];
  for (double value : values) {
    std::snprintf(field, sizeof field, "%s%.17g", text.empty() ? "" : ",",
                  value);
    text += field;
  }
  return text + "\n";
}

// The sample model is written with the header names, so show prints x1 to x3 until other names are
// given.
TEST(ExtendedModelTest, ShowsTheCompactLawThenTheModelAsScored) {
  const temp_folder dir;
  const std::string key = write_extended_key(dir.path(), "extended.key", 3,
                                             sample_extended_model(), k_header);
  write_file(dir / "named.csv", "z,u,v,w\n1,2,3,4\n");
  // The compact law first: exp(k) and the constant gene folded into the
  // intercept, the gene of coefficient -0 left out, the division by -0
  // kept (it gives the negated sign of its dividend); then the model as
  // scored.
  const std::string formula =
      "d = 2.5e-300*x1 + 1e-17*(log(x2)/0) + 3*x1^(2.5 - x3) - "
      "7.25e-05*sin(3*cbrt(x2)) + 281630872686200352\t R-square = 0.987654\n"
      "As scored: d = 0.1 + (-2.5)*(((-1e-300)*x1)+exp(0.42023920419888583)) + "
      "1e-17*(log(x2)/(-0)) + 3*(x1^(2.5-x3)) + "
      "(-7.25e-05)*sin((3*cbrt(x2))) + "
      "0.3333333333333333*((926756583*911666163)-58) + "
      "(-0)*round((x3/7))\n";
  const run_result shown = run_gepkey({"show", key});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.err, "");
  EXPECT_EQ(shown.out,
            "Key file " + key +
                ": 3 input variables, 0 appended variables.\n"
                "Written by gepfit 0.2.0; a pass beat the R-square target.\n"
                "Search options: --search=extended --genes=6\n"
                "Inputs: x1 x2 x3\n"
                "Final model over the inputs, 6 genes combined linearly:\n" +
                formula);
  // Other names replace the header's, wherever they stand.
  std::string renamed = formula;
  // Each occurrence of x1, x2 and x3 is replaced in turn, until none is left. replace(at, 2, ...)
  // swaps the two-character name for one letter.
  for (const auto& [from, to] :
       {std::pair{"x1", "u"}, {"x2", "v"}, {"x3", "w"}}) {
    for (std::size_t at; (at = renamed.find(from)) != std::string::npos;) {
      renamed.replace(at, 2, to);
    }
  }
  // The names come either from --names or from a CSV header whose first column, z, is the target,
  // leaving u, v and w for the inputs.
  for (const std::vector<std::string>& names :
       {std::vector<std::string>{"--names", "u,v,w"},
        std::vector<std::string>{"--header", dir / "named.csv"}}) {
    std::vector<std::string> args{"show", key};
    args.insert(args.end(), names.begin(), names.end());
    const run_result named = run_gepkey(args);
    EXPECT_EQ(named.status, 0) << named.err;
    // The text must end with a newline followed by the whole renamed formula, so both the law and
    // the as-scored line carry the new names.
    EXPECT_TRUE(named.out.ends_with("\n" + renamed)) << named.out;
  }
}

TEST(ExtendedModelTest, ShowsTheLawBehindIdentities) {
  // 7 + 2.5*((a*1)+0) + 4*(a-a): the law is y = 2.5*a + 7.
  const temp_folder dir;
  // Coefficients list the intercept, then one per gene: 7, then 2.5 and 4. The two ? constants of
  // the first gene fill in as *1 and +0, and 0.5 is the R-square that show prints as 0.500000.
  const linear_model model{
      {{"+*?a?", {0.0, 1.0}}, {"-aa", {}}}, {7.0, 2.5, 4.0}, 0.5};
  const std::string key =
      write_extended_key(dir.path(), "law.key", 1, model, {"y", "a"});
  const run_result shown = run_gepkey({"show", key});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_TRUE(shown.out.ends_with(
      "Final model over the inputs, 2 genes combined linearly:\n"
      "b = 2.5*a + 7\t R-square = 0.500000\n"
      "As scored: b = 7 + 2.5*((a*1)+0) + 4*(a-a)\n"))
      << shown.out;
  // What predict computes is the model as scored, whose law that is.
  write_file(dir / "rows.csv", "y,a\n0,-2\n0,0\n0,3.5\n");
  // For a = −2, 0 and 3.5: 2.5·(−2) + 7 = 2, then 7, then 2.5·3.5 + 7 = 15.75.
  EXPECT_EQ(run_gepkey({"predict", key, dir / "rows.csv"}).out,
            "2\n7\n15.75\n");
}

// Rows of three inputs over which the model is finite.
std::vector<std::vector<double>> input_rows(int count) {
  // a runs over 0.5 to 2.72, b over 0.25 to 3.15, and c over −2 to 1.72, repeating with periods 7,
  // 11 and 13.
  std::vector<std::vector<double>> rows;
  for (int i = 0; i < count; ++i) {
    rows.push_back(
        {0.5 + (i % 7) * 0.37, 0.25 + (i % 11) * 0.29, -2.0 + (i % 13) * 0.31});
  }
  return rows;
}

// The target column holds the model's own values, so scoring gives R-square 1 and zero errors.
TEST(ExtendedModelTest, PredictsWhatTheRunComputes) {
  const linear_model model = sample_extended_model();
  const std::vector<std::vector<double>> rows = input_rows(40);
  const std::vector<double> values = model_values(model, rows);
  std::string with_target = "y,x1,x2,x3\n", inputs, expected;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    with_target += line_of({values[i], rows[i][0], rows[i][1], rows[i][2]});
    inputs += line_of(rows[i]);
    expected += line_of({values[i]});
  }
  const temp_folder dir;
  const std::string key =
      write_extended_key(dir.path(), "extended.key", 3, model, k_header);
  write_file(dir / "data.csv", with_target);
  write_file(dir / "inputs.csv", inputs);

  const run_result plain = run_gepkey({"predict", key, dir / "data.csv"});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out, expected);
  EXPECT_EQ(run_gepkey({"predict", "--no-target", key, dir / "inputs.csv"}).out,
            expected);
  // The target is the model itself.
  EXPECT_EQ(run_gepkey({"predict", "--score", key, dir / "data.csv"}).out,
            "rows = 40\nR-square = 1.000000\nRMSE = 0\nMAE = 0\n");
  // --all prints the header with the model's column d appended, then one line per row: 41 lines
  // for 40 rows.
  const std::vector<std::string> all =
      lines_of(run_gepkey({"predict", "--all", key, dir / "data.csv"}).out);
  ASSERT_EQ(all.size(), 41u);
  EXPECT_EQ(all[0], "y,x1,x2,x3,d");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(all[1 + i] + "\n", line_of({values[i], rows[i][0], rows[i][1],
                                          rows[i][2], values[i]}));
  }
}

// A summary that cannot be used leaves a file without records: the
// warning says why, and there is no model.
TEST(ExtendedModelTest, DamagedModelFallsBackToTheRecords) {
  const temp_folder dir;
  const std::string whole = read_file(write_extended_key(
      dir.path(), "whole.key", 3, sample_extended_model(), k_header));
  std::string flipped = whole;
  // Flipping one bit leaves the size unchanged, so only the checksum catches the change.
  flipped[flipped.size() - 6] ^= 0x10;  // in the model's R-square
  write_file(dir / "flipped.key", flipped);
  // With three inputs, only a to c exist, and the gene reads d.
  write_extended_key(dir.path(), "past.key", 3, {{{"+?d", {1.0}}}, {0.0, 1.0}});
  // The first 8 bytes and everything after them except the last byte are kept, so the file is one
  // byte short of what it announces.
  write_file(dir / "short.key",
             whole.substr(0, 8) + whole.substr(8, whole.size() - 9));
  // One gene needs an intercept plus one coefficient, but only one value is given.
  write_extended_key(dir.path(), "coefficient.key", 3, {{{"a", {}}}, {0.0}});
  write_file(dir / "data.csv", "y,x1,x2,x3\n1,2,3,4\n");
  const struct {
    const char* name;
    std::string problem;
  } cases[] = {
      {"flipped.key", "its checksum does not match its bytes"},
      {"past.key",
       "its extended model's gene text \"+?d\" holds 'd', which is neither "
       "one of the variables a to c, the constant ?, nor a function symbol "
       "(one-operand ACDELQRS, two-operand +*-/^)"},
      {"short.key", "it announces " + std::to_string(whole.size() - 28) +
                        " bytes of content but holds " +
                        std::to_string(whole.size() - 29)},
      {"coefficient.key", "its extended model has 1 coefficient for 1 gene"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string key = dir / c.name;
    const std::string warning =
        "gepkey: warning: " + key +
        ": the run summary after the records is not used: " + c.problem + "\n";
    // show still succeeds after warning and describes a file with no model, while predict exits
    // with 1 after the same warning.
    const run_result shown = run_gepkey({"show", key});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.err, warning);
    // The header names are not used here, so the inputs are shown as a, b and c.
    EXPECT_EQ(shown.out, "Key file " + key +
                             ": 3 input variables, 0 appended variables.\n"
                             "Inputs: a b c\n"
                             "No variable was appended: the file holds no "
                             "model.\n");
    const run_result predicted = run_gepkey({"predict", key, dir / "data.csv"});
    EXPECT_EQ(predicted.status, 1);
    EXPECT_EQ(predicted.err, warning + "gepkey: " + key +
                                 ": no variable was appended, so there is no "
                                 "model to predict with\n");
  }
}

}  // namespace
}  // namespace gepfit::testing
