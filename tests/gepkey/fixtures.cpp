/*
 * Shared helpers for the gepkey tests. fit runs gepfit as a separate program and writes its key
 * file into a fresh temporary folder. write_key and write_extended_key encode key files directly,
 * either from scaled records or from a run summary that holds a linear model. load_example reads a
 * data file in-process with gepfit's default settings, so tests can rebuild the same rows that
 * gepkey reads and compare them. The remaining functions take command output apart: into lines,
 * comma fields and numbers read by strtod, with a bitwise comparison of doubles and exact
 * hexadecimal dumps of rows.
 */
#include "fixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/run_settings.h"
#include "data/table_reader.h"
#include "expr/limits.h"
#include "keyfile/key_file.h"
#include "keyfile/keychain.h"
#include "keyfile/run_summary.h"
#include "support/bits.h"
#include "support/capture.h"

namespace gepfit::testing {

fitted_run fit(const std::string& data_path,
               const std::vector<std::string>& options) {
  // The key path starts empty because it lies inside the folder, and the folder must exist before
  // the path can be built from it.
  fitted_run fitted{data_path, "", {}, std::make_shared<temp_folder>()};
  fitted.key_path = *fitted.folder / "fit.key";
  // gepfit takes the data path and the key path first, then the options: fit("formula.csv",
  // {"-i300"}) runs gepfit formula.csv <folder>/fit.key -i300.
  std::vector<std::string> args{data_path, fitted.key_path};
  args.insert(args.end(), options.begin(), options.end());
  fitted.run = run_gepfit(args);
  return fitted;
}

std::string write_key(const std::string& dir,
                      const std::string& name,
                      int initial_nvars,
                      const std::vector<scaled_gene>& records) {
  keychain chain;
  // Records are appended in the order given, and the encoder gets the first one together with the
  // count.
  for (const scaled_gene& record : records) chain.append(record);
  std::string problem;
  const std::string path = dir + "/" + name;
  write_file(path, encode_keyfile(initial_nvars,
                                  static_cast<std::int32_t>(records.size()),
                                  chain.first(), &problem));
  return path;
}

std::string write_extended_key(const std::string& dir,
                               const std::string& name,
                               int initial_nvars,
                               const linear_model& model,
                               const std::vector<std::string>& names) {
  run_summary summary;
  summary.end = run_end::target_reached;
  summary.model_kind = final_model::extended;
  summary.functions1 = k_default_functions1;
  summary.functions2 = k_default_functions2;
  summary.names = names;
  summary.version = "0.2.0";
  // A model of six genes gives "--search=extended --genes=6".
  summary.search =
      "--search=extended --genes=" + std::to_string(model.genes.size());
  summary.extended = model;
  std::string problem;
  const std::string path = dir + "/" + name;
  // With no records and a null chain, the extended model travels only in the summary.
  write_file(path,
             encode_keyfile(initial_nvars, 0, nullptr, &problem, &summary));
  return path;
}

linear_model sample_extended_model() {
  linear_model model;
  model.genes = {
      {"+*E?a?", {-1e-300, 0x1.ae532f9a20080p-2}},  // -1e-300 * a + exp(k)
      {"/L?b", {-0.0}},                             // log|b| / -0
      {"^a-?c", {2.5}},                             // |a| ^ (2.5 - c)
      {"S*?Db", {3.0}},                             // sin(3 * cbrt(b))
      {"-*???",
       {58.0, 926756583.0, 911666163.0}},  // 926756583 * 911666163 - 58
      {"R/c?", {7.0}},                     // round(c / 7)
  };
  // There is one more coefficient than there are genes: as three_input_model shows, the first is
  // the constant term.
  model.coefficients = {0.1, -2.5, 1e-17, 3.0, -7.25e-5, 1.0 / 3.0, -0.0};
  model.rsquare = 0.987654321;
  return model;
}

dataset load_example(const std::string& path) {
  const run_settings settings = default_settings();
  table_options options;
  options.delimiters = settings.delimiters;
  options.max_inputs = settings.max_vars;
  options.max_rows = settings.max_rows;
  options.every_row = true;
  table_reader reader(path, options);
  // This uses EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
  // return void; on a failure the function falls through to an empty dataset.
  EXPECT_TRUE(reader.status().ok()) << path;
  std::optional<dataset> data;
  if (reader.status().ok()) data = reader.read_rows();
  EXPECT_TRUE(data.has_value()) << path;
  return data.value_or(dataset{});
}

// Only text ended by '\n' becomes a line: "a\nb" gives {"a"}, and empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// The result always has at least one field: "" gives {""} and "a,,b" gives {"a", "", "b"}. At the
// last field the comma is npos, and substr then takes the rest of the line.
std::vector<std::string> split_commas(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

double number(const std::string& text) {
  // With no end pointer, text that is not a number reads as 0 and raises no error.
  return std::strtod(text.c_str(), nullptr);
}

bool same_value(double a, double b) {
  // NaN never equals itself, and its bits vary with sign and payload, so any two NaNs count as the
  // same. Otherwise the bits must agree, which tells 0.0 from -0.0.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return testing::bits(a) == testing::bits(b);
}

std::string hex_rows(const dataset& data) {
  std::string text;
  char buffer[64];
  for (int i = 0; i < data.nrows; ++i) {
    for (std::size_t k = 0; k < data.columns.size(); ++k) {
      // %a prints every bit of the double. Columns are separated by single spaces, and the target
      // is not written.
      std::snprintf(buffer, sizeof buffer, "%s%a", k ? " " : "",
                    data.columns[k][i]);
      text += buffer;
    }
    text += "\n";
  }
  return text;
}

}  // namespace gepfit::testing
