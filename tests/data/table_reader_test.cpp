/*
 * Tests table_reader on files written to a temporary folder: how the first line settles the header
 * and the columns, how lenient, every-row and strict readings turn lines into a dataset, which
 * problem and place a failed opening or reading reports, and how narrow cuts the columns read once
 * the header is seen. rows_of turns the dataset's input columns back into rows so that each case
 * can list whole rows.
 */
#include "data/table_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace gepfit {

// How a failed expectation shows a status; found by argument lookup.
void PrintTo(const read_status& s, std::ostream* os) {
  *os << "{problem " << static_cast<int>(s.problem) << ", line " << s.line
      << ", fields " << s.fields << ", column " << s.column << "}";
}

namespace {

using namespace std::string_literals;

// The inputs of each row, gathered from the columns.
std::vector<std::vector<double>> rows_of(const dataset& data) {
  // One row per observation; each input column appends its value to every row, so each row keeps
  // the column order.
  std::vector<std::vector<double>> rows(data.nrows);
  for (const auto& column : data.columns) {
    EXPECT_EQ(column.size(), static_cast<std::size_t>(data.nrows));
    // The bound on column.size() keeps a short column, already flagged above, from being read past
    // its end.
    for (int i = 0; i < data.nrows && i < static_cast<int>(column.size());
         ++i) {
      rows[i].push_back(column[i]);
    }
  }
  return rows;
}

class TableReaderTest : public ::testing::Test {
 protected:
  // The path of a new data file holding `contents`.
  std::string file_of(const std::string& contents) {
    // A new numbered name on each call, so no two cases share a file.
    const std::string path = folder_ / ("data" + std::to_string(files_++));
    testing::write_file(path, contents);
    return path;
  }

  testing::temp_folder folder_;
  int files_ = 0;
};

// In the lenient reading a short or empty line ends the reading, words read as 0, fields past the
// first line's count are ignored and a trailing separator adds no column; max_rows counts rows
// after any header, and a one-field first line is read as a header.
TEST_F(TableReaderTest, ReadsObservations) {
  struct Case {
    const char* name;
    std::string contents;
    std::vector<std::string> names;  // empty when there is no header
    int ncols;
    int nvars;
    std::vector<double> target;
    std::vector<std::vector<double>> rows;
    // Rows to read; cases that leave it out take 10000.
    int max_rows = 10000;
  } cases[] = {
      {"header",
       "y,x1,x2\n1,2,3\n4,5,6\n",
       {"y", "x1", "x2"},
       3,
       2,
       {1, 4},
       {{2, 3}, {5, 6}}},
      {"numeric first line",
       "1.5 2 3\n4 5 6\n",
       {},
       3,
       2,
       {1.5, 4},
       {{2, 3}, {5, 6}}},
      {"runs of separators",
       "1,,2\t;3\n  4;5 \t6\n",
       {},
       3,
       2,
       {1, 4},
       {{2, 3}, {5, 6}}},
      {"trailing separator",
       "y,x1,x2,\n1,2,3,\n",
       {"y", "x1", "x2"},
       3,
       2,
       {1},
       {{2, 3}}},
      {"short line ends reading",
       "1 2 3\n4 5\n7 8 9\n",
       {},
       3,
       2,
       {1},
       {{2, 3}}},
      {"empty line ends reading", "1 2 3\n\n7 8 9\n", {}, 3, 2, {1}, {{2, 3}}},
      {"letters read as 0",
       "y x\n1 abc\nfoo 2\n",
       {"y", "x"},
       2,
       1,
       {1, 0},
       {{0}, {2}}},
      {"extra fields ignored", "1 2\n3 4 5\n", {}, 2, 1, {1, 3}, {{2}, {4}}},
      {"carriage returns",
       "y;x1\r\n1;2\r\n3;4\r\n",
       {"y", "x1"},
       2,
       1,
       {1, 3},
       {{2}, {4}}},
      {"long line read whole",
       "1" + std::string(5000, ' ') + "2\n3 4\n",
       {},
       2,
       1,
       {1, 3},
       {{2}, {4}}},
      {"NUL byte ends the line",
       "1 2\0 3\n4 5 6\n"s,
       {},
       2,
       1,
       {1, 4},
       {{2}, {5}}},
      {"no final newline", "y x\n1 2", {"y", "x"}, 2, 1, {1}, {{2}}},
      {"single column is a header", "5\n6\n7\n", {"5"}, 1, 0, {6, 7}, {{}, {}}},
      {"header only", "y,x1\n", {"y", "x1"}, 2, 1, {}, {}},
      {"max rows after a header",
       "y x\n1 2\n3 4\n5 6\n",
       {"y", "x"},
       2,
       1,
       {1, 3},
       {{2}, {4}},
       2},
      {"max rows without a header",
       "1 2\n3 4\n5 6\n",
       {},
       2,
       1,
       {1, 3},
       {{2}, {4}},
       2},
      {"no rows asked for", "y x\n1 2\n", {"y", "x"}, 2, 1, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    table_options options;
    options.max_rows = c.max_rows;
    table_reader reader(file_of(c.contents), options);
    // The constructor already reads the first line, so its status is checked before any row is
    // asked for.
    ASSERT_TRUE(reader.status().ok());
    // read_rows gives no value when the reading fails; none of these cases may fail.
    const std::optional<dataset> data = reader.read_rows();
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->has_header, !c.names.empty());
    EXPECT_EQ(data->names, c.names);
    EXPECT_EQ(data->ncols, c.ncols);
    EXPECT_EQ(data->nvars, c.nvars);
    EXPECT_EQ(data->columns.size(), static_cast<std::size_t>(c.nvars));
    EXPECT_EQ(data->nrows, static_cast<int>(c.target.size()));
    EXPECT_EQ(data->target, c.target);
    // Comparing whole rows also checks that every input column holds nrows values.
    EXPECT_EQ(rows_of(*data), c.rows);
  }
}

// The first line alone settles the header, the columns and whether some
// are dropped, before any row is read.
TEST_F(TableReaderTest, SettlesTheInputsFromTheFirstLine) {
  // max_inputs caps nvars while input_columns and drops_columns still describe the file, and ncols
  // keeps counting every column: "y a b c d e" with a cap of 3 reads 3 of its 5 inputs and sets
  // ncols to 6.
  struct Case {
    const char* name;
    std::string contents;
    int max_inputs;
    bool has_header;
    int input_columns;
    int nvars;
    bool drops_columns;
    std::vector<std::vector<double>> rows;
  } cases[] = {
      {"more columns than allowed",
       "y a b c d e\n1 2 3 4 5 6\n",
       3,
       true,
       5,
       3,
       true,
       {{2, 3, 4}}},
      {"as many as allowed",
       "1 2 3 4\n5 6 7 8\n",
       3,
       false,
       3,
       3,
       false,
       {{2, 3, 4}, {6, 7, 8}}},
      {"fewer than allowed", "1 2\n", 3, false, 1, 1, false, {{2}}},
      {"none allowed", "y a b\n1 2 3\n", 0, true, 2, 0, true, {{}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    table_options options;
    options.max_inputs = c.max_inputs;
    table_reader reader(file_of(c.contents), options);
    ASSERT_TRUE(reader.status().ok());
    EXPECT_EQ(reader.head().has_header, c.has_header);
    EXPECT_EQ(reader.head().input_columns(), c.input_columns);
    EXPECT_EQ(reader.nvars(), c.nvars);
    EXPECT_EQ(reader.drops_columns(), c.drops_columns);
    const std::optional<dataset> data = reader.read_rows();
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->ncols, c.input_columns + 1);
    EXPECT_EQ(rows_of(*data), c.rows);
  }
}

TEST_F(TableReaderTest, OpeningFailsWithAReason) {
  // Every reason here is set by the constructor: a file with no bytes is empty, one whose first
  // line holds no field (separators only, or a NUL that cuts it at once) is no_field, and a
  // missing path or a folder cannot be opened.
  struct Case {
    const char* name;
    std::string path;
    read_problem problem;
  } cases[] = {
      {"empty file", file_of(""), read_problem::empty},
      {"separators only", file_of(" ,;"), read_problem::no_field},
      {"NUL first", file_of("\0 1 2\n"s), read_problem::no_field},
      {"missing file", folder_ / "missing.csv", read_problem::cannot_open},
      {"folder", folder_.path(), read_problem::cannot_open},
      // Opens, but the first read fails: address 0 is not mapped.
      {"unreadable", "/proc/self/mem", read_problem::read_error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const table_reader reader(c.path, table_options{});
    // The expected status names only the problem; its other members take their default values.
    EXPECT_EQ(reader.status(), read_status{c.problem});
  }
}

// Applying a model must give a value for every row: in an every-row reading a
// line short of a row is an error unless only blank lines follow it.
TEST_F(TableReaderTest, WholeReadingDropsNoRow) {
  // In an every-row reading a short line gives short_line with its 1-based line in the file and
  // the number of fields it needed: with max_inputs 1 the line "3" needs 2. Only blank lines,
  // spaces included, may follow the last row; a blank line inside fails, and since the lenient
  // split collapses ",," an empty field makes a short line.
  const struct {
    const char* name;
    std::string contents;
    int nrows;           // -1 when the reading fails
    read_status status;  // the failure
    int max_inputs = INT_MAX;
  } cases[] = {
      {"whole", "1 2 3\n4 5 6\n", 2, {}},
      {"blank lines at the end", "1 2 3\n4 5 6\n\n \n", 2, {}},
      {"short last line", "1 2 3\n4 5\n", -1, {read_problem::short_line, 2, 3}},
      {"empty field",
       "y,a,b\n1,2,3\n4,,6\n7,8,9\n",
       -1,
       {read_problem::short_line, 3, 3}},
      {"blank line inside",
       "1 2 3\n\n4 5 6\n",
       -1,
       {read_problem::short_line, 2, 3}},
      {"fields counted for the inputs read",
       "y a b\n1 2\n3\n4 5\n",
       -1,
       {read_problem::short_line, 3, 2},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    table_options options;
    options.every_row = true;
    options.max_inputs = c.max_inputs;
    table_reader reader(file_of(c.contents), options);
    ASSERT_TRUE(reader.status().ok());
    const std::optional<dataset> data = reader.read_rows();
    EXPECT_EQ(data ? data->nrows : -1, c.nrows);
    EXPECT_EQ(reader.status(), c.status);
  }
}

// A strict reading takes no number that is not in the file: a field that
// is empty or holds anything else is an error naming its line and column,
// where the lenient reading skips it or reads it as 0.
TEST_F(TableReaderTest, StrictReadingRefusesFieldsThatAreNoNumbers) {
  // Strict failures give the line, fields 0 and the 1-based file column, the target being column
  // 1; hex, a leading ".", nan and inf all count as numbers. unused is indexed by file column with
  // the target at 0 and marks columns whose fields go unchecked, while fields past max_inputs are
  // not read at all.
  const struct {
    const char* name;
    std::string contents;
    int nrows;           // -1 when the reading fails
    read_status status;  // the failure
    std::vector<bool> unused = {};
    int max_inputs = INT_MAX;
  } cases[] = {
      {"numbers", "y,a,b\n1,2,3\n-4e2;.5 \t0x10\n", 2, {}},
      {"padding and a trailing separator", "y a b\n1 , 2 ,3,\n", 1, {}},
      {"special values are numbers", "y,a\nnan,inf\n", 1, {}},
      {"a word",
       "y,a,b\n1,2,3\n4,NA,6\n",
       -1,
       {read_problem::not_a_number, 3, 0, 2}},
      {"an empty field",
       "y,a,b\n1,2,3\n4,,6\n",
       -1,
       {read_problem::empty_field, 3, 0, 2}},
      {"an empty target",
       "y,a,b\n1,2,3\n,5,6\n",
       -1,
       {read_problem::empty_field, 3, 0, 1}},
      {"an empty last field",
       "y,a,b\n4,5,,\n",
       -1,
       {read_problem::empty_field, 2, 0, 3}},
      {"a number with a tail",
       "1 2 3\n4 5 6x\n",
       -1,
       {read_problem::not_a_number, 2, 0, 3}},
      {"a word in the first row",
       "1,a,b\n4,5,6\n",
       -1,
       {read_problem::not_a_number, 1, 0, 2}},
      {"a short line",
       "1 2 3\n4 5\n7 8 9\n",
       -1,
       {read_problem::short_line, 2, 3}},
      {"a word in an unused column",
       "y,id,a\n1,first,2\n3,,4\n",
       2,
       {},
       {false, true}},
      {"a word past the columns read", "y,a,b\n1,2,x\n", 1, {}, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    table_options options;
    options.every_row = true;
    options.strict = true;
    options.unused = c.unused;
    options.max_inputs = c.max_inputs;
    table_reader reader(file_of(c.contents), options);
    ASSERT_TRUE(reader.status().ok());
    const std::optional<dataset> data = reader.read_rows();
    EXPECT_EQ(data ? data->nrows : -1, c.nrows);
    EXPECT_EQ(reader.status(), c.status);
  }
}

// The values of a strict reading are the fields' own, in their columns.
TEST_F(TableReaderTest, StrictReadingKeepsTheColumns) {
  // Strict reading without every_row still takes each field in its own column: the padding around
  // 2 is dropped, -4e2 reads as -400 and 0x10 as 16.
  table_options options;
  options.strict = true;
  table_reader reader(file_of("y;a;b\n1 ; 2;3\n-4e2,.5 0x10\n"), options);
  ASSERT_TRUE(reader.status().ok());
  const std::optional<dataset> data = reader.read_rows();
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->target, (std::vector<double>{1, -400}));
  EXPECT_EQ(rows_of(*data),
            (std::vector<std::vector<double>>{{2, 3}, {0.5, 16}}));
}

// After seeing the header, a caller reads fewer columns and lets the ones
// it does not use hold anything.
TEST_F(TableReaderTest, NarrowedReadingTakesTheColumnsAsked) {
  // The file shows 3 inputs; narrow(2, {true}) reads only a and b and lets column 0, the id column
  // the reader takes as the target, hold words, so the "x" and the empty field in c are never
  // read.
  table_options options;
  options.strict = true;
  options.every_row = true;
  table_reader reader(file_of("id,a,b,c\nr1,1,2,x\nr2,3,4,\n"), options);
  ASSERT_TRUE(reader.status().ok());
  EXPECT_EQ(reader.nvars(), 3);
  reader.narrow(2, {true});
  const std::optional<dataset> data = reader.read_rows();
  ASSERT_TRUE(data.has_value()) << static_cast<int>(reader.status().problem);
  EXPECT_EQ(data->nvars, 2);
  EXPECT_EQ(rows_of(*data), (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));
}

}  // namespace
}  // namespace gepfit
