/*
 * Tests load_dataset on files written into a temporary folder. It covers the echo of the first
 * rows, the prompt before inputs past max_vars are dropped, single-message failures, refused
 * header names, names past z, the extended search's refusal of what is no number, unreadable
 * paths, and print_read_failure's wording. LoaderTest::load writes the file and calls load_file,
 * which feeds the answers to the prompt through a captured stream. load_file returns the dataset
 * with the output, the path shown as FILE and timing masked.
 */
#include "app/loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/run_binary.h"

namespace gepfit {
namespace {

using namespace std::string_literals;

struct load_run {
  std::optional<dataset> data;
  std::string out;  // the data file's path shown as FILE, timing masked
};

class LoaderTest : public ::testing::Test {
 protected:
  // Loads `contents` from a file, answering a prompt with `answers`.
  load_run load(const std::string& contents,
                run_settings settings = default_settings(),
                const std::string& answers = "") {
    // Whatever settings a case passes, the file read is the one just written.
    settings.has_infile = true;
    settings.infile = dir_ + "/data.txt";
    testing::write_file(settings.infile, contents);
    return load_file(settings, answers);
  }

  load_run load_file(const run_settings& settings,
                     const std::string& answers = "") {
    testing::captured_stream in, out;
    std::fputs(answers.c_str(), in.get());
    // Rewound so that load_dataset reads the answers from their start.
    std::rewind(in.get());
    std::optional<dataset> data = load_dataset(settings, in.get(), out.get());
    return {std::move(data), shown(out.text(), settings.infile)};
  }

  // `text` with the data file's path shown as FILE and timing masked.
  static std::string shown(std::string text, const std::string& path) {
    // An empty path is skipped, since an empty string is found at every position and the loop
    // would never end.
    for (std::size_t at = text.find(path);
         !path.empty() && at != std::string::npos; at = text.find(path, at)) {
      text.replace(at, path.size(), "FILE");
    }
    return testing::mask_timing(text);
  }

  const testing::temp_folder folder_;
  // dir_ refers into folder_, which is declared first and so built first.
  const std::string& dir_ = folder_.path();
};

TEST_F(LoaderTest, ReportsAndEchoes) {
  struct Case {
    const char* name;
    std::string contents;
    std::string out;
  } cases[] = {
      {"header, two rows of three", "y,x1,x2\n1,2,3\n4,5,6\n7,8,9\n",
       "Reading 2 input variables per row.\n"
       "2 rows are read from FILE. Elapsed # seconds. \n"
       "The first 10 rows (with the header line):\n"
       "y(target) x1(a) x2(b) \n"
       "1.000000 2.000000 3.000000 \n"
       "4.000000 5.000000 6.000000 \n"},
      {"no header", "1.5 2 3\n",
       "Reading 2 input variables per row.\n"
       "1 rows are read from FILE. Elapsed # seconds. \n"
       "The first 10 rows (with internal header line):\n"
       "target a b \n"
       "1.500000 2.000000 3.000000 \n"},
  };
  run_settings settings = default_settings();
  // With max_rows 2, the first file's three rows are read as 2, and the echo shows only those.
  settings.max_rows = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(load(c.contents, settings).out, c.out);
  }
}

TEST_F(LoaderTest, AsksBeforeDroppingColumns) {
  // Five inputs with max_vars 3: the loader asks before dropping two of them.
  const std::string prompt =
      "5 input vars are detected in FILE, use only the first 3. [y/n]? ";
  // Y or y loads, while N, n or the end of input stops the run; "x\ny" is asked three times before
  // its y is taken.
  struct Case {
    std::string answers;
    std::string before_reading;  // everything printed before "Reading"
    bool loads;
  } cases[] = {
      {"y", prompt + "\n", true},
      {"Y", prompt + "\n", true},
      {"x\ny", prompt + prompt + prompt + "\n", true},
      {"n", prompt + "Terminated.\n", false},
      {"N", prompt + "Terminated.\n", false},
      {"", prompt + "Terminated.\n", false},
  };
  run_settings settings = default_settings();
  settings.max_vars = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.answers));
    load_run run = load("y a b c d e\n1 2 3 4 5 6\n", settings, c.answers);
    EXPECT_EQ(run.out.substr(0, run.out.find("Reading")), c.before_reading);
    ASSERT_EQ(run.data.has_value(), c.loads);
    if (!c.loads) continue;
    // nvars shrinks to 3, but ncols keeps all six columns of the file; only the first three
    // inputs' values are kept.
    EXPECT_EQ(run.data->nvars, 3);
    EXPECT_EQ(run.data->ncols, 6);
    EXPECT_EQ(run.data->columns,
              (std::vector<std::vector<double>>{{2}, {3}, {4}}));
    // The title line names all the columns; the rows show the target and the three inputs kept.
    EXPECT_NE(run.out.find("y(target) a(a) b(b) c(c) d(d) e(e) \n"
                           "1.000000 2.000000 3.000000 4.000000 \n"),
              std::string::npos);
  }
}

TEST_F(LoaderTest, FailsWithOneMessage) {
  const char no_field[] =
      "The first line of the input file does not look right.\n";
  // The NUL case is written with the "s" suffix so that the string keeps its leading NUL.
  struct Case {
    const char* name;
    std::string contents;
    std::string out;
  } cases[] = {
      {"empty file", "", "The input file FILE is empty.\n"},
      {"separators only", " ,;", no_field},
      {"NUL first", "\0 1 2\n"s, no_field},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load_run run = load(c.contents);
    EXPECT_FALSE(run.data.has_value());
    EXPECT_EQ(run.out, c.out);
  }
}

// Names that a key file or its readers would refuse, or that would print
// two inputs alike, are refused before any row is read, by either search.
TEST_F(LoaderTest, RefusesHeaderNamesThatCannotNameTheColumns) {
  // A control byte is shown in hex, a name that is not plain is quoted, and two inputs of one name
  // are refused. A target named like an input, a repeat past the inputs read (max_vars 2), and
  // names holding brackets or signs all load.
  struct Case {
    const char* name;
    std::string contents;
    int max_vars;
    std::string out;  // empty: the data loads
  } cases[] = {
      {"control byte", "y,a\033[31mRED,b\n1,2,3\n", 26,
       "Column 2 of the header of FILE holds the control byte \\x1B; name "
       "it in printable characters.\n"},
      {"control byte in the target's name", "y\x7f,a\n1,2\n", 26,
       "Column 1 of the header of FILE holds the control byte \\x7F; name "
       "it in printable characters.\n"},
      {"two inputs of one name", "y,x,x,x\n1,2,3,4\n", 26,
       "Columns 2 and 3 of the header of FILE are both named x; each input "
       "needs a name of its own.\n"},
      {"a quoted repeat", "y;a+b;c;a+b\n1;2;3;4\n", 26,
       "Columns 2 and 4 of the header of FILE are both named \"a+b\"; each "
       "input needs a name of its own.\n"},
      {"odd names", "y,a+b,v[m/s],T(K)\n1,2,3,4\n", 26, ""},
      {"the target named like an input", "x,x\n1,2\n", 26, ""},
      {"a repeat past the inputs read", "y,a,b,a\n1,2,3,4\n", 2, ""},
  };
  // Both searches refuse the same names.
  for (const bool extended : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (extended ? ", extended" : ""));
      run_settings settings = default_settings();
      settings.extended = extended;
      settings.max_vars = c.max_vars;
      // The answer "y" meets the prompt that the case past max_vars brings.
      load_run run = load(c.contents, settings, "y");
      EXPECT_EQ(run.data.has_value(), c.out.empty());
      if (!c.out.empty()) {
        EXPECT_EQ(run.out, c.out);
      }
    }
  }
}

// Past z the classic search's terminal symbols are the bytes after it, as
// its formulas write them; the extended search names those inputs x27, x28
// ... everywhere, the echo included, whatever the file holds past them.
TEST_F(LoaderTest, ExtendedEchoNamesInputsPastZByNumber) {
  // A row of a target and 34 inputs, with no header.
  std::string row = "1";
  for (int k = 0; k < 34; ++k) row += " " + std::to_string(k);
  std::string titles = "target";
  for (char c = 'a'; c <= 'z'; ++c) titles += std::string(" ") + c;
  // The classic titles go on past z with the bytes that follow it, one per input; the title line
  // names every input in the file, not only the 30 read.
  const std::string classic_titles = titles + " { | } ~ \x7f \x80 \x81 \x82 \n";
  std::string extended_titles = titles;
  for (int k = 27; k <= 34; ++k) extended_titles += " x" + std::to_string(k);
  extended_titles += " \n";
  for (const bool extended : {false, true}) {
    SCOPED_TRACE(extended);
    run_settings settings = default_settings();
    settings.extended = extended;
    // 30 inputs are kept of 34, so the prompt comes up and is answered y.
    settings.max_vars = 30;
    load_run run = load(row + "\n", settings, "y");
    ASSERT_TRUE(run.data.has_value());
    EXPECT_NE(run.out.find(extended ? extended_titles : classic_titles),
              std::string::npos)
        << run.out;
  }
  run_settings settings = default_settings();
  settings.extended = true;
  settings.max_vars = 30;
  std::string header = "y";
  std::string values = "1";
  // A header of 28 named inputs: past the 26th, the letter in brackets becomes x27, x28.
  for (int k = 0; k < 28; ++k) {
    header += ",c" + std::to_string(k);
    values += "," + std::to_string(k);
  }
  load_run named = load(header + "\n" + values + "\n", settings);
  EXPECT_NE(named.out.find(" c25(z) c26(x27) c27(x28) \n"), std::string::npos)
      << named.out;
}

// The extended search learns only from numbers that are in the file; the
// classic search reads the same files as it always has.
TEST_F(LoaderTest, ExtendedSearchRefusesWhatIsNoNumber) {
  const std::string reading = "Reading 2 input variables per row.\n";
  // Each case breaks one line. The extended search stops there and gives the line, and the column,
  // in its message. The classic search reads the row counts given: 3, 4 and 1.
  struct Case {
    const char* name;
    std::string contents;
    std::string extended;  // what the extended search prints
    int classic_rows;      // what the classic search reads
  } cases[] = {
      {"a word", "y,a,b\n1,2,3\n4,NA,6\n7,8,9\n",
       reading + "Line 3, column 2 of FILE is not a number.\n", 3},
      {"an empty field", "y,a,b\n1,2,3\n4,5,6\n7,8,,9\n1,2,3\n",
       reading + "Line 4, column 3 of FILE is empty.\n", 4},
      {"a short line", "y,a,b\n1,2,3\n4,5\n7,8,9\n",
       reading + "Line 3 of FILE has fewer than 3 fields.\n", 1},
  };
  run_settings extended = default_settings();
  extended.extended = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load_run run = load(c.contents, extended);
    EXPECT_FALSE(run.data.has_value());
    EXPECT_EQ(run.out, c.extended);
    // The same file without the extended setting must load.
    run = load(c.contents);
    ASSERT_TRUE(run.data.has_value());
    EXPECT_EQ(run.data->nrows, c.classic_rows);
  }
}

TEST_F(LoaderTest, UnreadablePathFailsWithOneMessage) {
  // A missing file and a folder cannot be opened; /proc/self/mem opens, but reading it fails.
  struct Case {
    const char* name;
    std::string path;
    std::string out;
  } cases[] = {
      {"missing file", dir_ + "/missing.csv",
       "Cannot open file FILE for reading.\n"},
      {"folder", dir_, "Cannot open file FILE for reading.\n"},
      {"unreadable", "/proc/self/mem", "Error reading file FILE.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run_settings settings = default_settings();
    settings.has_infile = true;
    settings.infile = c.path;
    load_run run = load_file(settings);
    EXPECT_FALSE(run.data.has_value());
    EXPECT_EQ(run.out, c.out);
  }
}

TEST(PrintReadFailureTest, WordsEachReason) {
  // Each status lists the problem, then the line, the field count and the column, as far as its
  // message needs them.
  struct Case {
    read_status status;
    const char* text;
  } cases[] = {
      {{read_problem::none}, ""},
      {{read_problem::cannot_open}, "Cannot open file d.csv for reading.\n"},
      {{read_problem::read_error}, "Error reading file d.csv.\n"},
      {{read_problem::empty}, "The input file d.csv is empty.\n"},
      {{read_problem::no_field},
       "The first line of the input file does not look right.\n"},
      {{read_problem::short_line, 12, 4},
       "Line 12 of d.csv has fewer than 4 fields.\n"},
      {{read_problem::empty_field, 51, 0, 3},
       "Line 51, column 3 of d.csv is empty.\n"},
      {{read_problem::not_a_number, 7, 0, 1},
       "Line 7, column 1 of d.csv is not a number.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status.problem));
    testing::captured_stream out;
    print_read_failure(c.status, "d.csv", out.get());
    EXPECT_EQ(out.text(), c.text);
  }
}

}  // namespace
}  // namespace gepfit
