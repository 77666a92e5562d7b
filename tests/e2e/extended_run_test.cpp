// End-to-end runs of the extended search, and the classic run's bytes with
// and without the long options that choose it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "keyfile/run_summary.h"
#include "support/formula_reader.h"
#include "support/run_binary.h"

namespace gepfit::testing {
namespace {

// The console text without the clock's figures and the thread count.
std::string comparable(const std::string& out) {
  // The regex is compiled once for all calls. Timing figures are masked first, then the thread
  // line becomes "Using #", so runs with different thread counts can compare equal.
  static const std::regex processors("Using [0-9]+ of the [0-9]+ processors");
  return std::regex_replace(mask_timing(out), processors, "Using #");
}

// y = 2.5 a b + 1 on 48 rows; `shift` moves b's points for rows the run
// never saw.
std::string write_product_law(const temp_folder& folder,
                              const std::string& name = "law.csv",
                              double shift = 0.0) {
  // precision(17) writes each double so that it reads back exactly. The values of a run from -1 to
  // -1 + 47 / 23.5 = 1. For i = 0 with no shift, b = sin(0) = 0, so y = 1.
  const std::string path = folder / name;
  std::ofstream out(path);
  out.precision(17);
  out << "y,a,b\n";
  for (int i = 0; i < 48; ++i) {
    const double a = -1.0 + i / 23.5;
    const double b = std::sin(1.7 * i + shift);
    out << 2.5 * a * b + 1.0 << ',' << a << ',' << b << '\n';
  }
  return path;
}

TEST(ExtendedRunTest, FindsTheLawTheSameWithAnyThreadCount) {
  const temp_folder folder;
  const std::string data = write_product_law(folder);
  std::vector<std::string> outs, keys;
  // Each thread count writes its own key file. The masked console text and the key bytes must then
  // be identical across the three counts.
  for (const char* threads : {"-t1", "-t2", "-t4"}) {
    SCOPED_TRACE(threads);
    const std::string key = folder / (std::string(threads) + ".key");
    const run_result run =
        run_gepfit({"--search=extended", data, key, "-p60", "-i300", threads});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    outs.push_back(comparable(run.out));
    keys.push_back(read_file(key));
  }
  EXPECT_EQ(outs[1], outs[0]);
  EXPECT_EQ(outs[2], outs[0]);
  EXPECT_EQ(keys[1], keys[0]);
  EXPECT_EQ(keys[2], keys[0]);
  EXPECT_NE(outs[0].find("R-square target reached at generation"),
            std::string::npos)
      << outs[0];
  // An exact fit prints R-square as 1 followed by fifteen zeros, with a model of size 3.
  EXPECT_TRUE(std::regex_search(
      outs[0], std::regex("\nFinal model: R-square = 1\\.0{15}, size 3\n")))
      << outs[0];
  // The compact law, then the model as scored: the same function.
  std::smatch final_lines;
  // The first group captures the compact law and the second the model as scored. Both are read
  // back by formula_reader.
  ASSERT_TRUE(std::regex_search(
      outs[0], final_lines,
      std::regex("\nFinal model: [^\n]*\n  ([^\n]*)\n  as scored: ([^\n]*)\n")))
      << outs[0];
  formula_reader law(final_lines[1]), as_scored(final_lines[2]);
  // The compact form is never longer than the scored form.
  EXPECT_LE(final_lines[1].length(), final_lines[2].length());
  // The rows are not from the data, and one has b = 0. Each is given as (a, b).
  for (const std::vector<double>& row :
       {std::vector<double>{0.5, -1.25}, {2.0, 3.0}, {-0.75, 0.0}}) {
    const std::optional<double> a = law.value(row), b = as_scored.value(row);
    ASSERT_TRUE(a && b) << final_lines[0];
    // The tolerance is relative, plus one, so values near zero still compare.
    EXPECT_NEAR(*a, *b, 1e-12 * (1 + std::fabs(*b))) << final_lines[0];
  }
  // The header and no plain record, then the summary.
  ASSERT_GE(keys[0].size(), 8u);
  // Every key starts with this fixed 8-byte header. The bytes after it must decode as a run
  // summary, with no plain record in between.
  EXPECT_EQ(keys[0].substr(0, 8), std::string("\2\0\0\0\0\0\0\0", 8));
  const run_summary_result summary = decode_run_summary(keys[0].substr(8));
  ASSERT_TRUE(summary.summary) << summary.error;
  EXPECT_EQ(summary.summary->end, run_end::target_reached);
  EXPECT_EQ(summary.summary->model_kind, final_model::extended);

  // gepkey applies the kept model to rows the run never saw.
  const std::string key = folder / "-t1.key";
  const run_result shown = run_gepkey({"show", key});
  EXPECT_EQ(shown.status, 0);
  // show lists every search option, including the defaults this run never gave.
  EXPECT_NE(shown.out.find("Search options: --search=extended --genes=6 "
                           "--islands=4 --constants=10 --tune=20 "
                           "--transforms=5\n"),
            std::string::npos)
      << shown.out;
  // new.csv shifts b's sine by 0.5, so every row is unseen. An exact law still scores R-square 1.
  const run_result scored = run_gepkey(
      {"predict", key, write_product_law(folder, "new.csv", 0.5), "--score"});
  EXPECT_EQ(scored.status, 0) << scored.err;
  EXPECT_NE(scored.out.find("R-square = 1.000000\n"), std::string::npos)
      << scored.out;
}

// m = a / sqrt(1 - b^2/c^2), a relativistic mass, on `rows` rows from
// `first` on: a law of 1/m^2 (or of another function of m), rather than
// of m itself.
std::string write_mass_law(const temp_folder& folder,
                           const std::string& name,
                           int first,
                           int rows) {
  // a lies in [1, 5), b in [1, 2) and c in [3, 10), so b / c < 2/3. That keeps 1 - b^2 / c^2 above
  // 5/9, and the root is always defined. For i = 0: a = b = 1, c = 3, and m = 1 / sqrt(8/9) =
  // 1.06066.
  const std::string path = folder / name;
  std::ofstream out(path);
  out.precision(17);
  out << "m,a,b,c\n";
  for (int i = first; i < first + rows; ++i) {
    const double a = 1.0 + std::fmod(0.618 * i, 4.0);
    const double b = 1.0 + std::fmod(0.414 * i, 1.0);
    const double c = 3.0 + std::fmod(0.732 * i, 7.0);
    out << a / std::sqrt(1.0 - b * b / (c * c)) << ',' << a << ',' << b << ','
        << c << '\n';
  }
  return path;
}

// Splits on commas and parses every field. A line without a comma gives one value, because find's
// npos is clamped to the size. After the last field, `at` passes the size and the loop ends. An
// empty field, a trailing comma included, makes stod throw std::invalid_argument.
std::vector<double> fields_of(const std::string& line) {
  std::vector<double> values;
  std::size_t at = 0;
  while (at <= line.size()) {
    const std::size_t comma = std::min(line.find(',', at), line.size());
    values.push_back(std::stod(line.substr(at, comma - at)));
    at = comma + 1;
  }
  return values;
}

// A law found through a function of the target says so, on the console and
// in gepkey show, with the target's name; and the law as printed computes
// what gepkey predicts with the key on new rows.
TEST(ExtendedRunTest, ALawOfAFunctionOfTheTargetSaysSo) {
  const temp_folder folder;
  const std::string data = write_mass_law(folder, "mass.csv", 0, 250);
  const std::string key = folder / "mass.key";
  const run_result run =
      run_gepfit({"--search=extended", data, key, "-p100", "-i1200", "-t2"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::smatch found;
  // The first group captures the law as printed. The second captures the function of the target it
  // was found as a law of.
  ASSERT_TRUE(std::regex_search(
      run.out, found,
      std::regex("\nFinal model: R-square = 1\\.0{15}, size [0-9]+\n"
                 "  ([^\n]*)\n  as scored: [^\n]*\n"
                 "  \\(found as a law of ([^\n]*)\\)\n")))
      << run.out;
  const std::string law = found[1], function = found[2];
  // The function must name the target column m.
  EXPECT_NE(function.find('m'), std::string::npos) << function;
  EXPECT_NE(run.out.find(", found as a law of " + function + ": "),
            std::string::npos)
      << run.out;
  const run_result shown = run_gepkey({"show", key});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("\nFound as a law of " + function + ".\n"),
            std::string::npos)
      << shown.out;

  // Rows 1000 to 1049 lie outside the 0 to 249 the run was fitted on.
  const std::string rows = write_mass_law(folder, "new.csv", 1000, 50);
  const run_result predicted = run_gepkey({"predict", key, rows});
  ASSERT_EQ(predicted.status, 0) << predicted.err;
  std::istringstream predictions(predicted.out), inputs(read_file(rows));
  std::string prediction, row;
  // The CSV header is skipped, so input rows line up with prediction lines.
  std::getline(inputs, row);  // the header
  formula_reader reader(law);
  int compared = 0;
  while (std::getline(predictions, prediction) && std::getline(inputs, row)) {
    const std::vector<double> x = fields_of(row);
    // The first field is the target. Only a, b and c go to the printed law.
    const std::optional<double> value =
        reader.value(std::vector<double>(x.begin() + 1, x.end()));
    ASSERT_TRUE(value.has_value()) << law;
    // The prediction is the first field of gepkey's output line.
    const double saved = fields_of(prediction)[0];
    EXPECT_NEAR(*value, saved, 1e-12 * std::fabs(saved)) << law << "\n" << row;
    ++compared;
  }
  // The loop stops at the shorter stream, so this also checks that gepkey printed all 50
  // predictions.
  EXPECT_EQ(compared, 50);
}

TEST(ExtendedRunTest, ATimeLimitEndsTheRunWithStatusZeroAndAModel) {
  // A target no model beats: the run ends by the clock alone (-i would
  // end it as a failure of this test if the clock were not read).
  const temp_folder folder;
  const std::string data = write_product_law(folder);
  const std::string key = folder / "timed.key";
  // -e1 sets a target no model reaches here, and -i20000 is far beyond 0.3 s. The run can only end
  // by the clock.
  const run_result run = run_gepfit(
      {"--search=extended", "--time=0.3", "-e1", "-p30", "-i20000", data, key});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_TRUE(std::regex_search(
      run.out, std::regex("\nTime limit reached after [0-9]+ generations\\.\n"
                          "Final model: R-square = ")))
      << run.out;
  EXPECT_NE(run.out.find("time limit = 0.3 s"), std::string::npos) << run.out;
  const std::string bytes = read_file(key);
  ASSERT_GE(bytes.size(), 8u);
  const run_summary_result summary = decode_run_summary(bytes.substr(8));
  ASSERT_TRUE(summary.summary) << summary.error;
  EXPECT_EQ(summary.summary->end, run_end::time_limit);
  EXPECT_EQ(summary.summary->model_kind, final_model::extended);
  const run_result shown = run_gepkey({"show", key});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("the search used the time it was given."),
            std::string::npos)
      << shown.out;
  // The time is kept as a double. show prints it with 17 significant digits, so 0.3 appears as
  // 0.29999999999999999.
  EXPECT_NE(shown.out.find(" --time=0.29999999999999999\n"), std::string::npos)
      << shown.out;
}

TEST(ExtendedRunTest, ClassicCommandLinesKeepTheirBytes) {
  // Choosing the classic search by name changes nothing: not the console,
  // not the key file.
  const temp_folder folder;
  const std::string data = test_data("run_product.csv");
  const std::vector<std::string> options = {"-i200", "-b3", "-t2"};
  std::vector<run_result> runs;
  std::vector<std::string> keys;
  // The plain command line runs first. The second run is the same with --search=classic put in
  // front.
  for (bool named : {false, true}) {
    const std::string key = folder / (named ? "named.key" : "plain.key");
    std::vector<std::string> args = {data, key};
    args.insert(args.end(), options.begin(), options.end());
    if (named) args.insert(args.begin(), "--search=classic");
    runs.push_back(run_gepfit(args));
    keys.push_back(read_file(key));
  }
  // Only clock figures may differ between the runs. The key files must match byte for byte.
  EXPECT_EQ(mask_timing(runs[1].out), mask_timing(runs[0].out));
  EXPECT_EQ(runs[1].err, runs[0].err);
  EXPECT_EQ(runs[1].status, runs[0].status);
  EXPECT_EQ(keys[1], keys[0]);
  // The plain classic run prints nothing that mentions the extended search.
  EXPECT_EQ(runs[0].out.find("Extended"), std::string::npos);
}

TEST(ExtendedRunTest, CommandLineErrorsExitWithTwo) {
  const std::string data = test_data("run_product.csv");
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"--search=quick", data},
       "--search error: quick is no valid value: give classic or extended.\n"},
      {{"--genes=3", data},
       "--genes, --islands, --constants, --tune and --transforms need "
       "--search=extended.\n"},
      {{"--search=extended", "--islands=0", data},
       "--islands error: 0 is no valid value: give a whole number from 1 to "
       "64.\n"},
      {{"--search=extended", "--time=-1", data},
       "--time error: -1 is no valid value: give seconds above 0, at most "
       "31536000.\n"},
      {{"--search=extended", "--time=x", data},
       "--time error: x is no valid value: give seconds above 0, at most "
       "31536000.\n"},
      {{"--time=5", data}, "--time needs --search=extended.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const run_result run = run_gepfit(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Each error prints the program's name line, then the message, on standard error only, with
    // status 2.
    EXPECT_EQ(run.err, std::string("Gene Expression Programming for "
                                   "Regression\n") +
                           c.err);
  }
}

}  // namespace
}  // namespace gepfit::testing
