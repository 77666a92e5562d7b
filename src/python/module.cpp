// The Python module _gepfit: gepfit's searches and key files for the
// gepfit package, which wraps them in a scikit-learn estimator.
#include <gsl/gsl_errno.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <stdexcept>

#include "app/run_settings.h"
#include "expr/input_name.h"
#include "expr/limits.h"
#include "gepkey/export.h"
#include "gepkey/show.h"
#include "islands/search.h"
#include "python/fit_run.h"
#include "python/fit_settings.h"
#include "python/key_apply.h"
#include "python/text_sink.h"

namespace py = pybind11;

namespace gepfit {
namespace {

using column_array =
    py::array_t<double, py::array::f_style | py::array::forcecast>;
using clock_type = std::chrono::steady_clock;

// Elapsed seconds on the steady clock, which wall-clock adjustments cannot move backwards.
double seconds_since(clock_type::time_point start) {
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

// The inputs as columns: `x` is Fortran-ordered, so column k is one block.
dataset columns_of(const column_array& x,
                   const double* target,
                   std::vector<std::string> names) {
  // Rows and columns are narrowed to int below, so anything above 0x7fffffff, the largest int, is
  // refused before the cast.
  if (x.ndim() != 2) throw std::invalid_argument("X must be 2-dimensional");
  const auto nrows = x.shape(0);
  const auto nvars = x.shape(1);
  if (nrows > 0x7fffffff || nvars > 0x7fffffff) {
    throw std::invalid_argument("X is too large");
  }
  // predict gives no target, so a zeroed column of nrows is passed instead, held in `none` until
  // fit_dataset returns.
  std::vector<double> none;
  if (target == nullptr) {
    none.assign(nrows, 0.0);
    target = none.data();
  }
  return fit_dataset(x.data(), target, static_cast<int>(nrows),
                     static_cast<int>(nvars), std::move(names));
}

// Copies X and y into a dataset, checks it, runs the search while Python's report is called, and
// returns a dict of status, console text, key bytes or None, the front as (size, error, rsquare,
// formula) tuples, whether the run was interrupted, and timings.
py::dict fit(
    const fit_parameters& parameters,
    const column_array& x,
    const py::array_t<double, py::array::c_style | py::array::forcecast>& y,
    std::vector<std::string> names,
    bool units,
    const py::object& report) {
  // The settings come first because check_fit_data needs them together with the copied data.
  const run_settings settings = settings_for_fit(parameters);
  // y must be one-dimensional with one value per row of X: for 100 rows of X, a y of 99 values is
  // refused here.
  if (y.ndim() != 1 || x.ndim() != 2 || y.shape(0) != x.shape(0)) {
    throw std::invalid_argument("X and y do not have the same rows");
  }
  // copy_seconds times only the conversion; fit_seconds also starts at copy_start, so it includes
  // the copy, the checks and the run.
  const auto copy_start = clock_type::now();
  dataset data = columns_of(x, y.data(), std::move(names));
  const double copy_seconds = seconds_since(copy_start);
  check_fit_data(settings, data, units);

  stop_flags flags;
  progress_feed feed;
  fit_result result;
  const auto run_start = clock_type::now();
  // The first lambda fills `result`, and the last drains `feed` into Python's report with the
  // elapsed seconds; flags carry the stop requests, and the returned bool says whether the run was
  // interrupted. With report None the lambda returns before take, so the feed is never emptied.
  const bool interrupted = run_beside_python(
      [&] { result = run_fit(settings, data, flags, feed); }, flags,
      [&] {
        if (report.is_none()) return;
        progress_news news = feed.take();
        report(news.lines, news.moved, news.generation, news.best, news.islands,
               seconds_since(run_start));
      });
  py::list front;
  for (const front_entry& e : result.front) {
    front.append(py::make_tuple(e.size, e.error, e.rsquare, e.formula));
  }
  py::dict out;
  out["status"] = result.status;
  out["console"] = result.console;
  // The key is bytes when the run produced one, and None otherwise.
  out["key"] = result.key ? py::object(py::bytes(*result.key)) : py::none();
  out["front"] = front;
  out["interrupted"] = interrupted;
  out["copy_seconds"] = copy_seconds;
  out["fit_seconds"] = seconds_since(copy_start);
  return out;
}

// The ranges of the parameters, from the tables the command line reads.
py::dict fit_limits() {
  // Each count option maps to its (low, high) range; the rest are fixed limits, with head_length
  // starting at 1.
  py::dict limits;
  for (const count_field& c : k_count_fields) {
    limits[c.option.name] =
        py::make_tuple(c.option.range.low, c.option.range.high);
  }
  limits["head_length"] = py::make_tuple(1, k_max_head);
  limits["inputs"] = k_max_file_vars;
  limits["function_symbols"] = k_max_function_symbols;
  limits["time"] = static_cast<double>(k_longest_time_limit.count());
  return limits;
}

py::array_t<double> predict(const std::string& key_bytes,
                            const column_array& x) {
  // Reads the key, builds columns named after its inputs with no target, and returns one predicted
  // value per row as a new 1-D array.
  const key_file key = read_key_bytes(key_bytes);
  std::vector<double> values =
      apply_key(key, columns_of(x, nullptr, key_input_names(key)));
  py::array_t<double> out(static_cast<py::ssize_t>(values.size()));
  std::copy(values.begin(), values.end(), out.mutable_data());
  return out;
}

py::dict key_info(const std::string& key_bytes) {
  const key_file key = read_key_bytes(key_bytes);
  py::dict info;
  info["inputs"] = key.initial_nvars;
  info["names"] = key_input_names(key);
  // names holds the target first (see target_name), so more names than inputs means the inputs
  // were named: 3 inputs with names y, a, b, c gives 4 > 3.
  info["named"] = key.summary && static_cast<int>(key.summary->names.size()) >
                                     key.initial_nvars;
  info["units"] = key.summary ? key.summary->units : std::vector<std::string>();
  info["target_name"] = key.summary && !key.summary->names.empty()
                            ? key.summary->names[0]
                            : std::string();
  info["has_model"] = key_has_model(key);
  info["extended"] = key.summary && key.summary->extended.has_value();
  info["search"] = key.summary ? key.summary->search : std::string();
  info["functions1"] = key.functions1;
  info["functions2"] = key.functions2;
  if (key.summary) {
    const run_parameters& p = key.summary->parameters;
    info["seed"] = p.seed;
    info["generations"] = p.max_iter;
    info["head_length"] = p.head_length;
    info["population"] = p.popsize;
    info["passes"] = p.npass;
    info["target"] = p.r2_target;
    info["rows"] = p.nrows;
  }
  // R-square and size come from the extended model when there is one, else from the last record
  // and the summed record lengths: records of length 7 and 5 give size 12. With neither, both keys
  // are absent.
  if (key.summary && key.summary->extended) {
    info["rsquare"] = key.summary->extended->rsquare;
    info["size"] = model_size(*key.summary->extended);
    // Validation figures appear only when the summary counts validation rows.
    if (key.summary->validation_rows > 0) {
      info["validation_rows"] = key.summary->validation_rows;
      info["validation_rsquare"] = key.summary->validation_rsquare;
    }
  } else if (!key.records.empty()) {
    info["rsquare"] = key.records.back().rsquare;
    int size = 0;
    for (const scaled_gene& record : key.records) size += record.length;
    info["size"] = size;
  }
  return info;
}

// gepkey's show and export of the key file at `path`: status, output and
// errors.
py::tuple show(const std::string& path) {
  // Output and errors go to memory rather than the process's streams, and come back with
  // run_show's status.
  text_sink out;
  text_sink err;
  const int status = run_show({{path, {}, {}}, {}}, out.get(), err.get());
  return py::make_tuple(status, out.text(), err.text());
}

py::tuple export_model(const std::string& path, const std::string& language) {
  text_sink out;
  text_sink err;
  // Only the key's path and the language are set; the other options keep their defaults.
  export_options options;
  options.key.path = path;
  options.language = language;
  const int status = run_export(options, out.get(), err.get());
  return py::make_tuple(status, out.text(), err.text());
}

// Why `names` cannot name a model's inputs, by the rule every reader of a
// key file applies: the fault ("" for none, "empty", "control_byte" or
// "repeated"), the name at fault and the earlier name it repeats.
py::tuple check_input_names(const std::vector<std::string>& names) {
  // The enum becomes one of the strings listed above; index and first pass through from
  // check_names unchanged.
  const name_verdict verdict = check_names(names);
  const char* fault = "";
  switch (verdict.fault) {
    case name_fault::none:
      break;
    case name_fault::empty:
      fault = "empty";
      break;
    case name_fault::control_byte:
      fault = "control_byte";
      break;
    case name_fault::repeated:
      fault = "repeated";
      break;
  }
  return py::make_tuple(fault, verdict.index, verdict.first);
}

}  // namespace
}  // namespace gepfit

PYBIND11_MODULE(_gepfit, m) {
  m.doc() = "gepfit's searches and key files";
  // The constant tuning's solver reports singular steps by status; GSL's
  // default handler would abort the interpreter on them. The programs turn
  // it off the same way.
  gsl_set_error_handler_off();
  using gepfit::fit_parameters;
  // Every field is read-write, so Python fills a FitParameters and hands it to fit.
  py::class_<fit_parameters>(m, "FitParameters")
      .def(py::init<>())
      .def_readwrite("extended", &fit_parameters::extended)
      .def_readwrite("population", &fit_parameters::population)
      .def_readwrite("generations", &fit_parameters::generations)
      .def_readwrite("head_length", &fit_parameters::head_length)
      .def_readwrite("passes", &fit_parameters::passes)
      .def_readwrite("target", &fit_parameters::target)
      .def_readwrite("seed", &fit_parameters::seed)
      .def_readwrite("functions1", &fit_parameters::functions1)
      .def_readwrite("functions2", &fit_parameters::functions2)
      .def_readwrite("genes", &fit_parameters::genes)
      .def_readwrite("islands", &fit_parameters::islands)
      .def_readwrite("constants", &fit_parameters::constants)
      .def_readwrite("tune", &fit_parameters::tune)
      .def_readwrite("transforms", &fit_parameters::transforms)
      .def_readwrite("time", &fit_parameters::time)
      .def_readwrite("threads", &fit_parameters::threads)
      .def_readwrite("nvars", &fit_parameters::nvars)
      .def_readwrite("nrows", &fit_parameters::nrows);
  // All arguments are named in Python; report may be None to skip the progress calls.
  m.def("fit", &gepfit::fit, py::arg("parameters"), py::arg("x"), py::arg("y"),
        py::arg("names"), py::arg("units"), py::arg("report"));
  m.def("limits", &gepfit::fit_limits);
  m.def("predict", &gepfit::predict, py::arg("key"), py::arg("x"));
  m.def("key_info", &gepfit::key_info, py::arg("key"));
  m.def("show", &gepfit::show, py::arg("path"));
  m.def("export", &gepfit::export_model, py::arg("path"), py::arg("language"));
  m.def("default_threads", &gepfit::default_threads);
  m.def("check_names", &gepfit::check_input_names, py::arg("names"));
}
