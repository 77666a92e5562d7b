// gepkey predict: the appended variables computed as the run computed them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixtures.h"
#include "keyfile/key_file_reader.h"
#include "model/append_variable.h"

namespace gepfit::testing {
namespace {

// One gepfit run to check. The function sets must match the fit options, because both the key
// reader and gepkey decode the genes with them.
struct RunCase {
  const char* name;
  std::string data;
  std::vector<std::string> fit_options;
  std::string functions1 = "ACDELQRS";
  std::string functions2 = "+*-/^";
};

// The second case changes the sets with -oS+ -O*- and repeats them as S+ and *-. The third reads a
// semicolon file that has a header.
std::vector<RunCase> run_cases() {
  return {
      {"chained passes",
       example("formula.csv"),
       {"-i100", "-p60", "-b4", "-e0.999"}},
      {"other function sets",
       example("formula.csv"),
       {"-oS+", "-O*-", "-i100", "-p60", "-b3", "-e1"},
       "S+",
       "*-"},
      {"semicolons and a header",
       test_data("run_three.csv"),
       {"-i30", "-p40", "-b3", "-e1"}},
  };
}

// Gives gepkey the run's sets as -o and -O.
std::vector<std::string> set_options(const RunCase& c) {
  return {"-o", c.functions1, "-O", c.functions2};
}

key_file read_key(const std::string& path, const RunCase& c) {
  // The key is read with the run's sets. A failure is reported and yields an empty key_file, so
  // the caller's record checks fail next.
  key_file_result read =
      read_keyfile(path, c.functions1.c_str(), c.functions2.c_str());
  EXPECT_TRUE(read.key) << read.error;
  return read.key.value_or(key_file{});
}

// The run announced every record of the key file as it appended it.
void expect_announced(const fitted_run& fitted, const key_file& key) {
  for (std::size_t k = 0; k < key.records.size(); ++k) {
    const scaled_gene& r = key.records[k];
    char line[512];
    // The variable letter follows the inputs: with 4 inputs, record 0 is 'e' and record 1 is 'f'.
    // %f reproduces the run's console line, trailing space included.
    std::snprintf(line, sizeof line,
                  "Round %zu: new variable %c = %f * %s + (%f) appended. \n", k,
                  static_cast<char>('a' + key.initial_nvars + k), r.slope,
                  r.gene.c_str(), r.intercept);
    EXPECT_NE(fitted.run.out.find(line), std::string::npos) << line;
  }
}

TEST(PredictTest, AllReproducesTheColumnsTheRunAppended) {
  for (const RunCase& c : run_cases()) {
    SCOPED_TRACE(c.name);
    const fitted_run fitted = fit(c.data, c.fit_options);
    ASSERT_EQ(fitted.run.status, 0);
    const key_file key = read_key(fitted.key_path, c);
    ASSERT_GE(key.records.size(), 2u) << fitted.run.out;
    expect_announced(fitted, key);

    // The same data grown in-process as the pass loop grows it.
    dataset data = load_example(c.data);
    // The columns are appended in record order, which is the order in which the run appended them.
    for (const scaled_gene& record : key.records) {
      append_variable(data, record, c.functions1.c_str(), c.functions2.c_str());
    }
    std::vector<std::string> args{"predict", "--all", fitted.key_path, c.data};
    const std::vector<std::string> sets = set_options(c);
    args.insert(args.end(), sets.begin(), sets.end());
    const run_result predicted = run_gepkey(args);
    ASSERT_EQ(predicted.status, 0) << predicted.err;
    const std::vector<std::string> lines = lines_of(predicted.out);
    // One header line plus one line per row.
    ASSERT_EQ(static_cast<int>(lines.size()), data.nrows + 1);
    // After the appends, nvars counts the appended columns as well; the 1 is for the target.
    EXPECT_EQ(split_commas(lines[0]).size(), 1u + data.nvars);
    // Mismatches are counted rather than reported one by one, so a wrong column gives one failure,
    // not one per value.
    int differing = 0;
    for (int i = 0; i < data.nrows; ++i) {
      const std::vector<std::string> fields = split_commas(lines[1 + i]);
      ASSERT_EQ(static_cast<int>(fields.size()), 1 + data.nvars);
      // Field 0 is the target. Every value must match bit for bit, not merely print alike.
      differing += !same_value(number(fields[0]), data.target[i]);
      for (int k = 0; k < data.nvars; ++k) {
        differing += !same_value(number(fields[1 + k]), data.columns[k][i]);
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

// The final model is the pass that beat the target when one did, else the
// last appended variable.
TEST(PredictTest, ScoreOnTheTrainingDataIsTheFinalModelsRSquare) {
  std::vector<RunCase> cases = run_cases();
  // The added case is named "one record"; the check below only needs a key that is not empty.
  cases.push_back({"one record", example("formula.csv"), {"-i300"}});
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fitted_run fitted = fit(c.data, c.fit_options);
    const key_file key = read_key(fitted.key_path, c);
    ASSERT_FALSE(key.records.empty());
    std::vector<std::string> args{"predict", "--score", fitted.key_path,
                                  c.data};
    const std::vector<std::string> sets = set_options(c);
    args.insert(args.end(), sets.begin(), sets.end());
    const run_result scored = run_gepkey(args);
    ASSERT_EQ(scored.status, 0) << scored.err;
    const std::vector<std::string> lines = lines_of(scored.out);
    ASSERT_EQ(lines.size(), 4u) << scored.out;
    EXPECT_EQ(lines[0], "rows = " + std::to_string(load_example(c.data).nrows));
    ASSERT_EQ(lines[1].rfind("R-square = ", 0), 0u);
    char expected[32], got[32];
    // When the summary says a target pass ended the run, that model's R-square is expected;
    // otherwise the last record's R-square is.
    const bool beat_target =
        key.summary && key.summary->model_kind == final_model::target_pass;
    // Both sides are printed to three decimals, so they need to agree only to the rounding the
    // score line shows.
    std::snprintf(
        expected, sizeof expected, "%.3f",
        beat_target ? key.summary->model.rsquare : key.records.back().rsquare);
    // substr(11) skips "R-square = ".
    std::snprintf(got, sizeof got, "%.3f", number(lines[1].substr(11)));
    EXPECT_STREQ(got, expected);
    EXPECT_EQ(lines[2].rfind("RMSE = ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("MAE = ", 0), 0u);
  }
}

TEST(PredictTest, PrintsTheLastColumnOnePredictionARow) {
  const fitted_run fitted =
      fit(example("formula.csv"), {"-i100", "-p60", "-b4", "-e0.999"});
  const std::string holdout = example("formula_holdout.csv");
  const run_result all =
      run_gepkey({"predict", "--all", fitted.key_path, holdout});
  const run_result plain = run_gepkey({"predict", fitted.key_path, holdout});
  ASSERT_EQ(plain.status, 0) << plain.err;
  std::string last_column;
  const std::vector<std::string> rows = lines_of(all.out);
  // Skips the header. The last field of each row is what plain predict prints.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    last_column += split_commas(rows[i]).back() + "\n";
  }
  // The holdout file gives a header plus 100 rows, 101 lines in all. Four appended variables, e to
  // h, follow the inputs x1 to x4.
  EXPECT_EQ(rows[0], "y,x1,x2,x3,x4,e,f,g,h");
  EXPECT_EQ(rows.size(), 101u);
  EXPECT_EQ(plain.out, last_column);
}

// formula.csv without its target, and with a fifth input the model does
// not read.
void write_variants(const std::string& dir) {
  std::string inputs, wider;
  for (const std::string& line : lines_of(read_file(example("formula.csv")))) {
    // Drops the first field, the target. A line with no comma stays whole, because npos + 1 is 0.
    const std::string rest = line.substr(line.find(',') + 1);
    inputs += rest + "\n";
    // The header, which starts with y, gains x5, and every row gains 7.
    wider += line + (line[0] == 'y' ? ",x5\n" : ",7\n");
  }
  write_file(dir + "/inputs.csv", inputs);
  write_file(dir + "/wider.csv", wider);
}

TEST(PredictTest, ReadsTheInputsOfOtherFileShapes) {
  const fitted_run fitted = fit(example("formula.csv"), {"-i300"});
  const temp_folder folder;
  const std::string& dir = folder.path();
  write_variants(dir);
  const run_result plain =
      run_gepkey({"predict", fitted.key_path, example("formula.csv")});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const run_result without = run_gepkey(
      {"predict", "--no-target", fitted.key_path, dir + "/inputs.csv"});
  EXPECT_EQ(without.status, 0) << without.err;
  // Removing the target column leaves the predictions unchanged.
  EXPECT_EQ(without.out, plain.out);
  const run_result wider =
      run_gepkey({"predict", fitted.key_path, dir + "/wider.csv"});
  // An extra last column changes nothing.
  EXPECT_EQ(wider.out, plain.out);
  const run_result columns = run_gepkey({"predict", "--no-target", "--all",
                                         fitted.key_path, dir + "/inputs.csv"});
  // The variable the run appended, then the pass that beat the target.
  EXPECT_EQ(lines_of(columns.out).at(0), "x1,x2,x3,x4,e,f");
}

TEST(PredictTest, RefusesWhatItCannotPredictFrom) {
  const temp_folder folder;
  const std::string& dir = folder.path();
  // A key of four inputs with one record, and a key with none, are tried against files that each
  // fail in one way.
  const std::string key =
      write_key(dir, "four.key", 4, {make_key(0, 1, "+ab")});
  const std::string empty_key = write_key(dir, "empty.key", 4, {});
  write_file(dir + "/narrow.csv", "y,u,v,w\n1,2,3,4\n");
  write_file(dir + "/three.csv", "u,v,w\n1,2,3\n");
  write_file(dir + "/empty.csv", "");
  write_file(dir + "/separators.csv", " ,;");
  write_file(dir + "/header.csv", "y,a,b,c,d\n");
  std::string gap = "y,a,b,c,d\n";
  for (int row = 1; row <= 100; ++row) {
    gap += row == 10 ? "1,2,,4,5\n" : "1,2,3,4,5\n";
  }
  write_file(dir + "/gap.csv", gap);
  write_file(dir + "/word.csv", "y,a,b,c,d\n1,2,3,4,5\n1,2,3,4,NA\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {"too few columns",
       {key, dir + "/narrow.csv"},
       dir + "/narrow.csv: 3 input columns, but the model reads 4"},
      {"too few columns without a target",
       {"--no-target", key, dir + "/three.csv"},
       dir + "/three.csv: 3 input columns, but the model reads 4"},
      {"no model",
       {empty_key, example("formula.csv")},
       empty_key + ": no variable was appended, so there is no model to "
                   "predict with"},
      {"no data file",
       {key, dir + "/none.csv"},
       "Cannot open file " + dir + "/none.csv for reading."},
      {"nothing to score",
       {"--score", key, dir + "/header.csv"},
       dir + "/header.csv: no rows to score"},
      {"empty field in row 10 of 100",
       {key, dir + "/gap.csv"},
       "Line 11, column 3 of " + dir + "/gap.csv is empty."},
      {"a word in row 2",
       {key, dir + "/word.csv"},
       "Line 3, column 5 of " + dir + "/word.csv is not a number."},
      {"empty data file",
       {key, dir + "/empty.csv"},
       "The input file " + dir + "/empty.csv is empty."},
      {"first line without a field",
       {key, dir + "/separators.csv"},
       "The first line of the input file does not look right."},
      // Opens, but the first read fails: address 0 is not mapped.
      {"unreadable data file",
       {key, "/proc/self/mem"},
       "Error reading file /proc/self/mem."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"predict"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const run_result predicted = run_gepkey(args);
    // Every refusal exits with 1, prints nothing on stdout and writes one line to stderr prefixed
    // "gepkey: ".
    EXPECT_EQ(predicted.status, 1);
    EXPECT_EQ(predicted.out, "");
    EXPECT_EQ(predicted.err, "gepkey: " + c.error + "\n");
  }
}

// 0.5 + x1 + 2 x2^2 + 3 sin(x3): each input weighs differently.
linear_model three_input_model() {
  // The genes a, *bb and Sc, with coefficients whose first entry is the constant.
  return {{{"a", {}}, {"*bb", {}}, {"Sc", {}}}, {0.5, 1.0, 2.0, 3.0}};
}

// Rows of a target and three inputs, as CSV under `header`, each row's
// fields in the order `order` gives (indices into y, x1, x2, x3; -1 a
// column of words).
std::string rows_in_order(const std::string& header,
                          const std::vector<int>& order) {
  std::string text = header + "\n";
  for (int i = 0; i < 6; ++i) {
    // Row i holds y = 0.5i, x1 = 1 + 0.25i, x2 = 0.5 + 0.75i and x3 = 3 - 0.5i; at i = 2 these are
    // 1, 1.5, 2 and 2.
    const double fields[] = {0.5 * i, 1.0 + 0.25 * i, 0.5 + 0.75 * i,
                             3.0 - 0.5 * i};
    std::string line;
    for (int k : order) {
      if (!line.empty()) line += ",";
      // std::to_string writes six decimals, such as 1.500000. An index of -1 writes a word
      // instead, row2 for i = 2.
      line += k < 0 ? "row" + std::to_string(i) : std::to_string(fields[k]);
    }
    text += line + "\n";
  }
  return text;
}

// When the key file and the data file both name the columns, each input is
// the column of its name, wherever it stands; extra columns may hold
// anything. Without names on either side the columns go by position.
TEST(PredictTest, TakesTheColumnsByName) {
  const temp_folder folder;
  const std::string dir = folder.path();
  // The list of names starts with the target y.
  const std::string key = write_extended_key(
      dir, "named.key", 3, three_input_model(), {"y", "x1", "x2", "x3"});
  const std::string unnamed =
      write_extended_key(dir, "unnamed.key", 3, three_input_model());
  write_file(dir + "/base.csv", rows_in_order("y,x1,x2,x3", {0, 1, 2, 3}));
  write_file(dir + "/moved.csv",
             rows_in_order("x3,id,y,x1,x2,note", {3, -1, 0, 1, 2, -1}));
  write_file(dir + "/inputs.csv", rows_in_order("x2,x3,x1", {2, 3, 1}));
  // With an empty header the text starts with '\n'. substr(1) removes it, which leaves no header
  // line.
  write_file(dir + "/bare.csv", rows_in_order("", {3, 0, 1, 2}).substr(1));
  write_file(dir + "/permuted.csv", rows_in_order("x3,y,x1,x2", {3, 0, 1, 2}));
  // Runs predict and requires success with nothing on stderr.
  const auto predict = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "predict");
    const run_result run = run_gepkey(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.out;
  };
  // Plain predict, --score and --all must each ignore where the named columns stand.
  for (const char* mode : {"", "--score", "--all"}) {
    SCOPED_TRACE(mode);
    std::vector<std::string> args{key, dir + "/base.csv"};
    if (*mode != '\0') args.push_back(mode);
    const std::string base = predict(args);
    args[1] = dir + "/moved.csv";
    EXPECT_EQ(predict(args), base);
  }
  const std::string plain = predict({key, dir + "/base.csv"});
  EXPECT_EQ(predict({key, dir + "/inputs.csv"}), plain);
  // inputs.csv has no y column, yet plain predict and --no-target give the same predictions.
  EXPECT_EQ(predict({"--no-target", key, dir + "/inputs.csv"}), plain);
  // --all lists the inputs in the key's order, then d, the variable that follows three inputs.
  // There is no target column.
  EXPECT_EQ(lines_of(predict({"--all", key, dir + "/inputs.csv"})).at(0),
            "x1,x2,x3,d");
  // By position: the first column is the target whatever its name.
  const std::string by_position = predict({unnamed, dir + "/permuted.csv"});
  EXPECT_NE(by_position, plain);
  // bare.csv has no header, so even the named key reads it by position.
  EXPECT_EQ(predict({key, dir + "/bare.csv"}), by_position);
}

TEST(PredictTest, NamesAColumnItCannotFind) {
  const temp_folder folder;
  const std::string dir = folder.path();
  const std::string key = write_extended_key(
      dir, "named.key", 3, three_input_model(), {"y", "x1", "x2", "x3"});
  // missing.csv lacks x2, twice.csv names x2 twice, and inputs.csv has no y to score against. In
  // word.csv the third column, x3, holds words.
  write_file(dir + "/missing.csv", rows_in_order("y,x1,x3", {0, 1, 3}));
  write_file(dir + "/twice.csv",
             rows_in_order("y,x1,x2,x3,x2", {0, 1, 2, 3, 2}));
  write_file(dir + "/inputs.csv", rows_in_order("x1,x2,x3", {1, 2, 3}));
  write_file(dir + "/word.csv", rows_in_order("x1,x2,x3,y", {1, 2, -1, 0}));
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {"an input missing",
       {key, dir + "/missing.csv"},
       dir + "/missing.csv: no column is named x2, an input of the model"},
      {"an input twice",
       {key, dir + "/twice.csv"},
       dir + "/twice.csv: 2 columns are named x2, an input of the model"},
      {"no target to score",
       {"--score", key, dir + "/inputs.csv"},
       dir + "/inputs.csv: no column is named y, the target to score against"},
      {"a word in an input",
       {key, dir + "/word.csv"},
       "Line 2, column 3 of " + dir + "/word.csv is not a number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"predict"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const run_result run = run_gepkey(args);
    // Each of these also exits with 1 and writes a single line to stderr.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "gepkey: " + c.error + "\n");
  }
}

// Rows where the model or the target gives no finite number are counted
// and left out of the score, which the others make.
TEST(PredictTest, ScoreCountsWhatIsNotFinite) {
  const temp_folder folder;
  const std::string dir = folder.path();
  // log|a|: -inf at 0, NaN at NaN.
  const std::string key =
      write_extended_key(dir, "log.key", 1, {{{"La", {}}}, {0.0, 1.0}});
  // The rows (1,1) and (0,1) both predict 0. a = 0 gives -inf and a = nan gives NaN, and y = inf
  // is a target that is not finite. The two scored rows have a mean of 0.5, so the total sum of
  // squares is 0.5 and the residual sum is 1. That gives an R-square of 1 - 1/0.5 = -1, an RMSE of
  // sqrt(1/2) = 0.707107 and an MAE of 0.5.
  write_file(dir + "/some.csv", "y,a\n1,1\n0,1\n5,0\n2,nan\ninf,1\n");
  // Every a is 0, so no prediction is finite and no row can be scored.
  write_file(dir + "/none.csv", "y,a\n1,0\n2,0\n");
  const run_result some =
      run_gepkey({"predict", "--score", key, dir + "/some.csv"});
  EXPECT_EQ(some.status, 0) << some.err;
  EXPECT_EQ(some.out,
            "rows = 5\n"
            "predictions not finite = 2\n"
            "targets not finite = 1\n"
            "rows scored = 2\n"
            "R-square = -1.000000\n"
            "RMSE = 0.707107\n"
            "MAE = 0.5\n");
  const run_result none =
      run_gepkey({"predict", "--score", key, dir + "/none.csv"});
  // Having nothing to score is a refusal, with status 1.
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "gepkey: " + dir +
                          "/none.csv: no row has a finite prediction and "
                          "target to score\n");
}

}  // namespace
}  // namespace gepfit::testing
