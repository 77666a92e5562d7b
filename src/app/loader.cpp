/*
 * Reads the data file of a run and reports on it on `out`. load_dataset opens a table_reader with
 * options built from the settings. It stops on a read failure or on a header whose names
 * check_header refuses, and asks whether to go on when the file has more input columns than the
 * run takes. It then reads the rows, times the reading and echoes the first rows.
 * print_read_failure turns each read problem into its message, both after opening and after
 * reading. For the extended search the reading is strict, and inputs past z are named as that
 * search names them.
 */
#include "app/loader.h"

#include <algorithm>
#include <ctime>

#include "app/input_name.h"
#include "data/table_reader.h"
#include "expr/input_name.h"
#include "expr/limits.h"

namespace gepfit {
namespace {

// The echo always announces this many rows, however many were read.
constexpr int k_echo_rows = 10;

// The delimiters and the caps on inputs and rows come straight from the settings.
table_options options_for(const run_settings& s) {
  table_options options;
  options.delimiters = s.delimiters;
  options.max_inputs = s.max_vars;
  options.max_rows = s.max_rows;
  // The extended search learns from no number that is not in the file;
  // the classic search reads as it always has.
  options.every_row = s.extended;
  options.strict = s.extended;
  return options;
}

// Every character read counts as an answer, the newline of a typed line
// included; the end of input answers no.
bool ask_to_continue(int found,
                     const run_settings& s,
                     std::FILE* in,
                     std::FILE* out) {
  // Each character that is not y or n brings the prompt back: typing "ok" then Enter prints it
  // three more times, once each for o, k and the newline.
  for (;;) {
    std::fprintf(out,
                 "%d input vars are detected in %s, use only the first %d. "
                 "[y/n]? ",
                 found, s.infile.c_str(), s.max_vars);
    std::fflush(out);
    int answer = std::fgetc(in);
    if (answer == 'Y' || answer == 'y') {
      std::fprintf(out, "\n");
      return true;
    }
    // End of input counts as no, so a closed answer stream cannot keep the prompt looping.
    if (answer == 'N' || answer == 'n' || answer == EOF) {
      std::fprintf(out, "Terminated.\n");
      return false;
    }
  }
}

// With a header, each name is followed by its place name in brackets; without one, the target is
// called "target" and the inputs go by place names only. Input i takes the place name of i - 1,
// since column 0 is the target.
void print_titles(const dataset& data, bool extended, std::FILE* out) {
  if (data.has_header) {
    std::fprintf(out, "%s(target) ", data.names[0].c_str());
    for (int i = 1; i < data.ncols; ++i) {
      std::fprintf(out, "%s(%s) ", data.names[i].c_str(),
                   place_name(i - 1, extended).c_str());
    }
  } else {
    std::fprintf(out, "%s ", "target");
    for (int i = 1; i < data.ncols; ++i) {
      std::fprintf(out, "%s ", place_name(i - 1, extended).c_str());
    }
  }
  std::fprintf(out, "\n");
}

// Titles for every column of the file, values for the nvars in use.
void echo_first_rows(const dataset& data, bool extended, std::FILE* out) {
  // The count announced is k_echo_rows even when the file has fewer rows.
  std::fprintf(out, "The first %d rows", k_echo_rows);
  if (data.has_header) {
    std::fprintf(out, " (with the header line)");
  } else {
    std::fprintf(out, " (with internal header line)");
  }
  std::fprintf(out, ":\n");
  print_titles(data, extended, out);
  // At most min(10, nrows) rows are printed, with the target first and then each input column in
  // use.
  for (int i = 0; i < std::min(k_echo_rows, data.nrows); ++i) {
    std::fprintf(out, "%f ", data.target[i]);
    for (const auto& column : data.columns) std::fprintf(out, "%f ", column[i]);
    std::fprintf(out, "\n");
  }
}

// Whether the header's names can name the run's columns everywhere they
// go, the key file and its readers included; says why not on `out`. A
// file without an input column (a binary file, say) names nothing: the
// run ends on that.
bool header_fits(const table_head& head,
                 int ninputs,
                 const std::string& path,
                 std::FILE* out) {
  // A file without a header, or without an input column, has no names to check.
  if (!head.has_header || ninputs == 0) return true;
  const name_verdict verdict = check_header(head.names, ninputs);
  switch (verdict.fault) {
    case name_fault::none:
      return true;
    case name_fault::empty:
      // Column numbers are printed one higher than the verdict's indexes, so index 0 prints as
      // column 1.
      std::fprintf(out, "Column %d of the header of %s has no name.\n",
                   verdict.index + 1, path.c_str());
      break;
    case name_fault::control_byte:
      std::fprintf(out,
                   "Column %d of the header of %s holds the control byte "
                   "%s; name it in printable characters.\n",
                   verdict.index + 1, path.c_str(),
                   printable_symbol(static_cast<char>(verdict.byte)).c_str());
      break;
    case name_fault::repeated:
      std::fprintf(out,
                   "Columns %d and %d of the header of %s are both named %s; "
                   "each input needs a name of its own.\n",
                   verdict.first + 1, verdict.index + 1, path.c_str(),
                   console_name(head.names[verdict.index]).c_str());
      break;
  }
  // Every fault case ends here, so any verdict other than none refuses the header.
  return false;
}

}  // namespace

void print_read_failure(const read_status& status,
                        const std::string& path,
                        std::FILE* out) {
  // For read_problem::none nothing is printed.
  switch (status.problem) {
    case read_problem::none:
      break;
    case read_problem::cannot_open:
      std::fprintf(out, "Cannot open file %s for reading.\n", path.c_str());
      break;
    case read_problem::read_error:
      std::fprintf(out, "Error reading file %s.\n", path.c_str());
      break;
    case read_problem::empty:
      std::fprintf(out, "The input file %s is empty.\n", path.c_str());
      break;
    case read_problem::no_field:
      std::fprintf(out,
                   "The first line of the input file does not look right.\n");
      break;
    case read_problem::short_line:
      // status.fields is the number of fields a row needs, and status.line is where the short line
      // stands.
      std::fprintf(out, "Line %d of %s has fewer than %d fields.\n",
                   status.line, path.c_str(), status.fields);
      break;
    case read_problem::empty_field:
      std::fprintf(out, "Line %d, column %d of %s is empty.\n", status.line,
                   status.column, path.c_str());
      break;
    case read_problem::not_a_number:
      std::fprintf(out, "Line %d, column %d of %s is not a number.\n",
                   status.line, status.column, path.c_str());
      break;
  }
}

std::optional<dataset> load_dataset(const run_settings& settings,
                                    std::FILE* answers_in,
                                    std::FILE* out) {
  table_reader reader(settings.infile, options_for(settings));
  // Opening the file and reading its head can fail before any row is read.
  if (!reader.status().ok()) {
    print_read_failure(reader.status(), settings.infile, out);
    return std::nullopt;
  }
  // The header is checked before the y/n question, so a refused name ends the run without asking.
  if (!header_fits(reader.head(), reader.nvars(), settings.infile, out)) {
    return std::nullopt;
  }
  // When the file has more input columns than max_vars, the user is asked whether to keep only the
  // first ones; the question shows how many the file has.
  if (reader.drops_columns() && !ask_to_continue(reader.head().input_columns(),
                                                 settings, answers_in, out)) {
    return std::nullopt;
  }
  std::fprintf(out, "Reading %d input variables per row.\n", reader.nvars());
  // std::clock measures processor time, so the elapsed figure is CPU seconds rather than wall
  // time.
  const std::clock_t start = std::clock();
  // read_rows returns nothing on a failure and leaves the problem in the reader's status.
  std::optional<dataset> data = reader.read_rows();
  if (!data) {
    print_read_failure(reader.status(), settings.infile, out);
    return std::nullopt;
  }
  const double elapsed =
      static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  std::fprintf(out, "%d rows are read from %s. Elapsed %.1f seconds. \n",
               data->nrows, settings.infile.c_str(), elapsed);
  echo_first_rows(*data, settings.extended, out);
  return data;
}

}  // namespace gepfit
