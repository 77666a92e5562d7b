// gepkey show: the formulas of a key file, in gepfit's infix form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "runtime/version.h"

namespace gepfit::testing {
namespace {

// The infix formula of each "Iter" line that ended a pass followed by an
// appended variable: the formula the pass recorded.
std::vector<std::string> recorded_formulas(const std::string& console) {
  // Keeps the formula of the latest "Iter " line and pushes it at each "Round " line, so there is
  // one entry per Round line: the formula of the Iter line just before it.
  std::vector<std::string> formulas;
  std::string last;
  for (const std::string& line : lines_of(console)) {
    if (line.rfind("Iter ", 0) == 0) {
      // The formula runs from just after the first ": " up to the first tab.
      const std::size_t start = line.find(": ") + 2;
      last = line.substr(start, line.find('\t') - start);
    } else if (line.rfind("Round ", 0) == 0) {
      formulas.push_back(last);
    }
  }
  return formulas;
}

// The formulas of show's variable lines, between the slope and the
// intercept.
std::vector<std::string> shown_formulas(const std::string& shown) {
  std::vector<std::string> formulas;
  for (const std::string& line : lines_of(shown)) {
    // Only variable lines carry an R-square, so the header, the Inputs line and the final model
    // line are skipped.
    if (line.find("\t R-square = ") == std::string::npos) continue;
    // The formula lies between the first " * ", after the slope, and the last " + (", before the
    // intercept: "d = 2 * (a+b) + (-0.5)" yields "(a+b)".
    const std::size_t start = line.find(" * ") + 3;
    formulas.push_back(line.substr(start, line.rfind(" + (") - start));
  }
  return formulas;
}

TEST(ShowTest, PrintsEachVariableAndTheFinalModelOverTheInputs) {
  const temp_folder folder;
  // As the expected lines show, make_key takes the intercept, the slope, the gene and the
  // R-square. The inputs are named a b c and the appended variables take the letters after them,
  // so "*Qdc" reads the first one, d.
  const std::string key = write_key(
      folder.path(), "two.key", 3,
      {make_key(-0.5, 2.0, "+ab", 0.5), make_key(1.0, 0.25, "*Qdc", 0.75)});
  const run_result shown = run_gepkey({"show", key});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.err, "");
  // The final model substitutes d's formula into e, its intercept written as "-0.5".
  EXPECT_EQ(shown.out,
            "Key file " + key +
                ": 3 input variables, 2 appended variables.\n"
                "Inputs: a b c\n"
                "d = 2 * (a+b) + (-0.5)\t R-square = 0.500000\n"
                "e = 0.25 * (sqrt(c)*d) + (1)\t R-square = 0.750000\n"
                "Final model over the inputs:\n"
                "e = 0.25 * (sqrt(c)*(2*(a+b)-0.5)) + (1)\n");

  // --names renames the inputs only; the appended variables keep d and e.
  const run_result named = run_gepkey({"show", "--names", "x,y,z", key});
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(named.out,
            "Key file " + key +
                ": 3 input variables, 2 appended variables.\n"
                "Inputs: x y z\n"
                "d = 2 * (x+y) + (-0.5)\t R-square = 0.500000\n"
                "e = 0.25 * (sqrt(z)*d) + (1)\t R-square = 0.750000\n"
                "Final model over the inputs:\n"
                "e = 0.25 * (sqrt(z)*(2*(x+y)-0.5)) + (1)\n");
}

TEST(ShowTest, WritesTheFormulasTheRunPrinted) {
  // With --names a,b,c,d the first appended variable is e, as on the run's console.
  const fitted_run fitted =
      fit(example("formula.csv"), {"-i100", "-p60", "-b4", "-e0.999"});
  ASSERT_EQ(fitted.run.status, 0);
  const run_result shown =
      run_gepkey({"show", "--names", "a,b,c,d", fitted.key_path});
  ASSERT_EQ(shown.status, 0) << shown.err;
  const std::vector<std::string> recorded = recorded_formulas(fitted.run.out);
  ASSERT_GE(recorded.size(), 2u) << fitted.run.out;
  EXPECT_EQ(shown_formulas(shown.out), recorded);
  EXPECT_NE(recorded[1].find('e'), std::string::npos)
      << "the second pass builds on the first";
}

// The run keeps the header's names; --header and --names give the same.
// Coefficients are written in full; the pass that beat the target is the
// final model.
TEST(ShowTest, NamesTheInputsAfterTheDataFileHeader) {
  // The expected text is exact, so it holds only while -i300 on this file fits these numbers. The
  // pass that beat the target, f, is printed apart, not counted as appended, and the final model
  // substitutes e into it.
  const fitted_run fitted = fit(example("formula.csv"), {"-i300"});
  const run_result shown = run_gepkey({"show", fitted.key_path});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out,
            "Key file " + fitted.key_path +
                ": 4 input variables, 1 appended variable.\n"
                "Written by gepfit " +
                program_version() +
                "; a pass beat the R-square target.\n"
                "Inputs: x1 x2 x3 x4\n"
                "e = -0.7209331556163862 * (cbrt((x2-x3))-(x1*x2)) + "
                "(0.05787303181527356)\t R-square = 0.787475\n"
                "The pass that beat the target, not appended:\n"
                "f = 0.5316081396088171 * (e+((x1*x2)+sin(x3))) + "
                "(-0.018946428888797107)\t R-square = 0.950262\n"
                "Final model over the inputs:\n"
                "f = 0.5316081396088171 * "
                "((-0.7209331556163862*(cbrt((x2-x3))-(x1*x2))+"
                "0.05787303181527356)+((x1*x2)+sin(x3))) + "
                "(-0.018946428888797107)\n");
  // Inputs named from the data file's header, or by the same names given explicitly, must print
  // what the default prints.
  for (const std::vector<std::string>& names :
       {std::vector<std::string>{"--header", example("formula.csv")},
        std::vector<std::string>{"--names", "x1,x2,x3,x4"}}) {
    std::vector<std::string> args{"show"};
    args.insert(args.end(), names.begin(), names.end());
    args.push_back(fitted.key_path);
    EXPECT_EQ(run_gepkey(args).out, shown.out);
  }
}

TEST(ShowTest, SaysWhenNoVariableWasAppended) {
  const temp_folder folder;
  // A key with no genes holds no model, so nothing follows the Inputs line.
  const std::string key = write_key(folder.path(), "empty.key", 2, {});
  const run_result shown = run_gepkey({"show", key});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, "Key file " + key +
                           ": 2 input variables, 0 appended variables.\n"
                           "Inputs: a b\n"
                           "No variable was appended: the file holds no "
                           "model.\n");
}

TEST(ShowTest, LeavesOutAFinalModelTooLargeToRead) {
  // Each variable reads the one before it 16 times.
  std::vector<scaled_gene> records;
  // With one input a, the records are the variables b to e, each reading the one before through 15
  // operators and 16 leaves. Substituted fully they take 31, then 15 + 16 * 31 = 511, then 8191,
  // then 15 + 16 * 8191 = 131071 symbols, the count the last line reports.
  for (char letter = 'a'; letter < 'e'; ++letter) {
    records.push_back(
        make_key(0.0, 1.0, std::string(15, '+') + std::string(16, letter)));
  }
  const temp_folder folder;
  const std::string key = write_key(folder.path(), "wide.key", 1, records);
  const run_result shown = run_gepkey({"show", key});
  EXPECT_EQ(shown.status, 0);
  const std::vector<std::string> lines = lines_of(shown.out);
  // The header, the Inputs line, four variable lines and the final model line.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines.back(),
            "Final model over the inputs: too large to write out (131071 "
            "symbols); the variables above define it.");
}

TEST(ShowTest, RefusesNamesThatDoNotFitTheInputs) {
  const temp_folder folder;
  const std::string& dir = folder.path();
  const std::string key = write_key(dir, "one.key", 2, {make_key(0, 1, "a")});
  // plain.csv starts with numbers, so it has no header; narrow.csv's two columns count as one
  // input.
  write_file(dir + "/plain.csv", "1,2,3\n4,5,6\n");
  write_file(dir + "/narrow.csv", "y,u\n1,2\n");
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string error;
  } cases[] = {
      {"too few names", {"--names", "u"}, "--names gives 1 name for 2 inputs"},
      {"too many names",
       {"--names", "u,v,w"},
       "--names gives 3 names for 2 inputs"},
      {"an empty name", {"--names", "u,"}, "--names holds an empty name"},
      {"no header line",
       {"--header", dir + "/plain.csv"},
       dir + "/plain.csv: the first line is not a header"},
      {"too few columns",
       {"--header", dir + "/narrow.csv"},
       dir + "/narrow.csv: the header names 1 input, the model has 2"},
      {"no such file",
       {"--header", dir + "/none.csv"},
       "Cannot open file " + dir + "/none.csv for reading."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"show", key};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const run_result shown = run_gepkey(args);
    // Each refusal exits with status 1, prints nothing on standard output and one "gepkey: " line
    // on standard error.
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.out, "");
    EXPECT_EQ(shown.err, "gepkey: " + c.error + "\n");
  }
}

}  // namespace
}  // namespace gepfit::testing
