// Any bytes as a data file, with any -v and -n, and any answers to the
// question about extra columns, for the classic and the extended search;
// the same file read whole, leniently and strictly as gepkey reads it,
// with the same limits.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/loader.h"
#include "app/run_settings.h"
#include "data/table_reader.h"
#include "fuzz/fuzz_support.h"

namespace {

// Every column holds one value per row, and no limit is passed.
void check_shape(const gepfit::dataset& data,
                 const gepfit::table_options& options) {
  if (data.nvars > options.max_inputs || data.nrows > options.max_rows ||
      data.columns.size() != static_cast<std::size_t>(data.nvars) ||
      data.target.size() != static_cast<std::size_t>(data.nrows)) {
    std::abort();
  }
  for (const auto& column : data.columns) {
    if (column.size() != data.target.size()) std::abort();
  }
}

void read_whole(const std::string& path,
                const gepfit::run_settings& s,
                bool strict) {
  gepfit::table_options options;
  options.max_inputs = s.max_vars;
  options.max_rows = s.max_rows;
  options.every_row = true;
  options.strict = strict;
  // Every other column unused: a strict reading checks the others only.
  for (int k = 0; strict && k <= s.max_vars; ++k) {
    options.unused.push_back(k % 2 == 1);
  }
  gepfit::table_reader reader(path, options);
  if (!reader.status().ok()) return;
  const std::optional<gepfit::dataset> data = reader.read_rows();
  if (data) check_shape(*data, options);
}

void load(const gepfit::run_settings& settings, const std::string& answers) {
  std::FILE* answers_in =
      fmemopen(const_cast<char*>(answers.data()), answers.size() + 1, "r");
  if (answers_in == nullptr) return;
  load_dataset(settings, answers_in, gepfit::fuzzing::null_stream());
  std::fclose(answers_in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace gepfit;
  fuzzing::byte_reader input(data, size);
  run_settings settings = default_settings();
  settings.max_vars = 1 + input.byte() % 30;
  settings.max_rows = 2 + input.byte() % 64;
  const std::string answers = input.symbols(input.byte() % 4);
  const std::string contents = input.rest();

  static const std::string path =
      "/tmp/gepfit-loader-fuzz-" + std::to_string(getpid());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(contents.data(), 1, contents.size(), file);
  std::fclose(file);
  settings.has_infile = true;
  settings.infile = path;

  load(settings, answers);
  settings.extended = true;
  load(settings, answers);
  read_whole(path, settings, false);
  read_whole(path, settings, true);
  return 0;
}
