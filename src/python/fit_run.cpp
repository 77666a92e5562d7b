// A fit runs gepfit's own steps after loading (app/program.h), so that
// the same data, seed and settings give the same key file's bytes.
#include "python/fit_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "app/program.h"
#include "app/search_input.h"
#include "app/unit_header.h"
#include "python/text_sink.h"

namespace gepfit {
namespace {

// A folder of its own under the system's temporary folder, removed with
// everything in it.
class temporary_folder {
 public:
  temporary_folder() {
    // mkdtemp fills in the trailing XXXXXX in place and makes the folder, so the name is unique
    // and the folder exists once it returns.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "gepfit-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary folder in " +
                               std::filesystem::temp_directory_path().string());
    }
    path_ = pattern;
  }
  temporary_folder(const temporary_folder&) = delete;
  temporary_folder& operator=(const temporary_folder&) = delete;
  ~temporary_folder() {
    std::error_code ignored;
    // Errors are caught in `ignored`, so removal never throws from the destructor.
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::optional<std::string> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // No file, as when the run wrote no key, gives nullopt; otherwise the whole file, read as bytes.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string without_last_newline(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

void check_fit_data(const run_settings& settings, dataset& data, bool units) {
  // The empty cases are refused before units are read or the search's fit is checked.
  if (data.nvars == 0) throw std::invalid_argument("X has no input column");
  if (data.nrows == 0) throw std::invalid_argument("X has no row");
  text_sink why;
  if (units && !read_units(data, "the data", why.get())) {
    throw std::invalid_argument(without_last_newline(why.text()));
  }
  if (settings.extended && !fits_extended_search(data, "the data", why.get())) {
    throw std::invalid_argument(without_last_newline(why.text()));
  }
}

fit_result run_fit(run_settings settings,
                   dataset& data,
                   const stop_flags& flags,
                   progress_feed& feed) {
  // The folder lives until run_fit returns, after the key file's bytes have been copied into the
  // result.
  const temporary_folder folder;
  // The run always writes its key file into the folder, where file_bytes reads it back.
  settings.has_outfile = true;
  settings.outfile = (folder.path() / "model.key").string();
  text_sink console;
  python_view view(settings, data, flags, feed);
  fit_result result;
  // The console text is kept for a failure's message; the status says whether the run succeeded.
  result.status = run_on_data(settings, data, console.get(), {}, view);
  result.console = console.text();
  result.key = file_bytes(settings.outfile);
  result.front = view.front();
  return result;
}

dataset fit_dataset(const double* inputs,
                    const double* target,
                    int nrows,
                    int nvars,
                    std::vector<std::string> names) {
  dataset data;
  data.nrows = nrows;
  data.nvars = nvars;
  data.ncols = nvars + 1;
  data.has_header = true;
  data.names = std::move(names);
  data.target.assign(target, target + nrows);
  data.columns.reserve(nvars);
  for (int k = 0; k < nvars; ++k) {
    // Same column layout as the data's inputs: column k starts k·nrows values in.
    const double* column = inputs + static_cast<std::size_t>(k) * nrows;
    data.columns.emplace_back(column, column + nrows);
  }
  return data;
}

}  // namespace gepfit
