#include "front/loader.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/line_reader.h"

namespace gepfit {
namespace {

// The echo always announces this many rows, however many were read.
constexpr int k_echo_rows = 10;

struct file_closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

// The first field counts; further ones count until one begins with a
// newline: the bare newline after a trailing separator is no column.
int count_columns(const std::vector<std::string>& fields) {
  int ncols = 1;
  while (ncols < static_cast<int>(fields.size()) && fields[ncols][0] != '\n') {
    ++ncols;
  }
  return ncols;
}

// A folder opens like a file but has no lines to read.
bool is_directory(std::FILE* file) {
  struct stat status;
  return fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
}

// The first ncols header fields, without the newline of the last one.
std::vector<std::string> header_names(const std::vector<std::string>& fields,
                                      int ncols) {
  std::vector<std::string> names(fields.begin(), fields.begin() + ncols);
  std::string& last = names.back();
  last.erase(std::min(last.find('\n'), last.size()));
  return names;
}

// Every character read counts as an answer, the newline of a typed line
// included; the end of input answers no.
bool ask_to_continue(int found,
                     const run_settings& s,
                     std::FILE* in,
                     std::FILE* out) {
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
    if (answer == 'N' || answer == 'n' || answer == EOF) {
      std::fprintf(out, "Terminated.\n");
      return false;
    }
  }
}

// Adds the observation of one line: the target, then nvars inputs.
// False, adding nothing, when the line has too few fields; that ends the
// reading.
bool add_observation(const std::string& line,
                     const std::string& delimiters,
                     dataset& data) {
  std::vector<std::string> fields = split_fields(line, delimiters);
  if (fields.size() < static_cast<std::size_t>(data.nvars) + 1) return false;
  std::vector<double> row(data.nvars);
  for (int k = 0; k < data.nvars; ++k) row[k] = field_value(fields[k + 1]);
  data.target.push_back(field_value(fields[0]));
  data.rows.push_back(std::move(row));
  ++data.nrows;
  return true;
}

// How the reading of observations ended, when not at the end of the data
// or at max_rows.
struct reading_end {
  bool read_error = false;
  int short_line = 0;  // a line short of a row with data after it, or 0
};

// Whether `line` and every line after it are blank (separators and the
// newline only): blank lines at the end of a file lose no data.
bool only_blank_lines_left(const std::string& line,
                           line_reader& reader,
                           const std::string& delimiters) {
  const std::string blank = delimiters + "\n";
  std::string rest = line;
  do {
    if (rest.find_first_not_of(blank) != std::string::npos) return false;
  } while (reader.next(rest));
  return true;
}

// Reads observations up to max_rows; `first` is the first line of the
// file, already taken, which is observation 0 unless it is the header. A
// line short of a row ends the reading; when `whole` is set that is an
// error unless only blank lines follow it.
reading_end read_observations(const std::string& first,
                              line_reader& reader,
                              const run_settings& s,
                              bool whole,
                              dataset& data) {
  reading_end end;
  std::string line = first;
  int line_no = 1;
  bool pending = !data.has_header;
  while (data.nrows < s.max_rows) {
    if (!pending) {
      if (!reader.next(line)) break;
      ++line_no;
    }
    pending = false;
    if (!add_observation(line, s.delimiters, data)) {
      if (whole && !only_blank_lines_left(line, reader, s.delimiters)) {
        end.short_line = line_no;
      }
      break;
    }
  }
  end.read_error = reader.failed();
  return end;
}

// Reports a reading that cannot stand for the file; true when it can.
bool reading_is_whole(const reading_end& end,
                      const run_settings& s,
                      const dataset& data,
                      std::FILE* errors) {
  if (end.read_error) {
    std::fprintf(errors, "Error reading file %s.\n", s.infile.c_str());
    return false;
  }
  if (end.short_line > 0) {
    std::fprintf(errors, "Line %d of %s has fewer than %d fields.\n",
                 end.short_line, s.infile.c_str(), data.nvars + 1);
    return false;
  }
  return true;
}

void print_titles(const dataset& data, std::FILE* out) {
  if (data.has_header) {
    std::fprintf(out, "%s(target) ", data.names[0].c_str());
    for (int i = 1; i < data.ncols; ++i) {
      std::fprintf(out, "%s(%c) ", data.names[i].c_str(), terminal_letter(i - 1));
    }
  } else {
    std::fprintf(out, "%s ", "target");
    for (int i = 1; i < data.ncols; ++i) std::fprintf(out, "%c ", terminal_letter(i - 1));
  }
  std::fprintf(out, "\n");
}

// Titles for every column of the file, values for the nvars in use.
void echo_first_rows(const dataset& data, std::FILE* out) {
  std::fprintf(out, "The first %d rows", k_echo_rows);
  if (data.has_header) {
    std::fprintf(out, " (with the header line)");
  } else {
    std::fprintf(out, " (with internal header line)");
  }
  std::fprintf(out, ":\n");
  print_titles(data, out);
  for (int i = 0; i < std::min(k_echo_rows, data.nrows); ++i) {
    std::fprintf(out, "%f ", data.target[i]);
    for (double value : data.rows[i]) std::fprintf(out, "%f ", value);
    std::fprintf(out, "\n");
  }
}

// Where the loader talks: `report` is null for a quiet reading, which
// takes the first max_vars input columns without asking.
struct load_streams {
  std::FILE* answers_in;
  std::FILE* report;
  std::FILE* errors;
};

std::optional<dataset> load(const run_settings& s, const load_streams& io) {
  file_handle file(std::fopen(s.infile.c_str(), "r"));
  if (!file || is_directory(file.get())) {
    std::fprintf(io.errors, "Cannot open file %s for reading.\n",
                 s.infile.c_str());
    return std::nullopt;
  }
  line_reader reader(file.get());
  std::string first;
  if (!reader.next(first)) {
    if (reader.failed()) {
      std::fprintf(io.errors, "Error reading file %s.\n", s.infile.c_str());
    } else {
      std::fprintf(io.errors, "The input file %s is empty.\n",
                   s.infile.c_str());
    }
    return std::nullopt;
  }
  std::vector<std::string> fields = split_fields(first, s.delimiters);
  if (fields.empty()) {
    std::fprintf(io.errors,
                 "The first line of the input file does not look right.\n");
    return std::nullopt;
  }
  dataset data;
  data.has_header = !is_number(fields[0].c_str());
  data.ncols = count_columns(fields);
  data.nvars = data.ncols - 1;
  if (data.nvars > s.max_vars) {
    if (io.report != nullptr &&
        !ask_to_continue(data.nvars, s, io.answers_in, io.report)) {
      return std::nullopt;
    }
    data.nvars = s.max_vars;
  }
  if (data.has_header) data.names = header_names(fields, data.ncols);
  data.terminals = make_terminals(data.nvars);
  const bool quiet = io.report == nullptr;
  if (!quiet) {
    std::fprintf(io.report, "Reading %d input variables per row.\n",
                 data.nvars);
  }
  const std::clock_t start = std::clock();
  const reading_end end = read_observations(first, reader, s, quiet, data);
  if (!reading_is_whole(end, s, data, io.errors)) return std::nullopt;
  if (quiet) return data;
  double elapsed = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  std::fprintf(io.report, "%d rows are read from %s. Elapsed %.1f seconds. \n",
               data.nrows, s.infile.c_str(), elapsed);
  echo_first_rows(data, io.report);
  return data;
}

}  // namespace

std::optional<dataset> load_dataset(const run_settings& settings,
                                    std::FILE* answers_in,
                                    std::FILE* out) {
  return load(settings, {answers_in, out, out});
}

std::optional<dataset> load_dataset_quietly(const run_settings& settings,
                                            std::FILE* errors) {
  return load(settings, {nullptr, nullptr, errors});
}

}  // namespace gepfit
