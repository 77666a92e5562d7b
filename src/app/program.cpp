#include "app/program.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "app/dataset_share.h"
#include "app/exit_status.h"
#include "app/extended_run.h"
#include "app/loader.h"
#include "app/options.h"
#include "app/output_paths.h"
#include "app/pass_loop.h"
#include "app/run_record.h"
#include "app/screening.h"
#include "app/search_input.h"
#include "app/unit_header.h"
#include "app/usage.h"

namespace gepfit {
namespace {

// Screening and the passes need at least one input and one observation.
bool has_work(const run_settings& s, const dataset& data, std::FILE* out) {
  if (data.nvars == 0) {
    std::fprintf(out, "No input variable in %s.\n", s.infile.c_str());
    return false;
  }
  if (data.nrows == 0) {
    std::fprintf(out, "No complete observation in %s.\n", s.infile.c_str());
    return false;
  }
  return true;
}

int run(int argc, char** argv, const run_context& context, run_view& view) {
  if (argc < 2) {
    print_usage(stdout, argc > 0 ? argv[0] : "gepfit");
    return k_exit_success;
  }
  print_banner(stderr);
  run_settings settings = default_settings();
  switch (scan_options(argc, argv, settings, stdout, stderr)) {
    case scan_outcome::proceed:
      break;
    case scan_outcome::done:
      return k_exit_success;
    case scan_outcome::error:
      return k_exit_usage;
  }
  if (settings.extended) apply_extended_defaults(settings);
  if (!check_settings(settings, stderr)) return k_exit_usage;
  if (settings.extended && !check_extended_settings(settings, stdout, stderr))
    return k_exit_usage;
  if (!settings.has_infile) {
    std::fprintf(stdout, "No input file given.\n");
    return k_exit_usage;
  }
  return run_with_settings(settings, context, view);
}

// The output paths' check and the data, by the leader alone, which hands the
// data to the others: nothing on every process when it fails.
std::optional<dataset> load_shared(const run_settings& settings,
                                   const run_context& context) {
  std::optional<dataset> data;
  if (context.leader() && output_paths_usable(settings, stdout)) {
    data = load_dataset(settings, stdin, stdout);
    if (data && (!has_work(settings, *data, stdout) ||
                 (settings.extended &&
                  (!read_units(*data, settings.infile, stdout) ||
                   !fits_extended_search(*data, settings.infile, stdout))))) {
      data.reset();
    }
  }
  if (!context.shared()) return data;
  return share_dataset(std::move(data), *context.exchange);
}

// One input alone is the model: the key file holds no record, and its
// summary names the input as a gene of one symbol.
int save_screening(const run_settings& settings,
                   const dataset& data,
                   const single_fit& fit,
                   std::FILE* out) {
  if (!settings.has_outfile) return k_exit_success;
  return save_key_file(settings.outfile, data.nvars, 0, nullptr,
                       screening_summary(settings, data, fit), out)
             ? k_exit_success
             : k_exit_failure;
}

// Output that never reached its file (a full disk, a closed pipe) makes a
// run that looked good a failure.
int check_console(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "Error writing standard output.\n");
  return status == k_exit_success ? k_exit_failure : status;
}

}  // namespace

int run_with_settings(const run_settings& settings,
                      const run_context& context,
                      run_view& view) {
  // The classic search runs on the leader alone.
  if (!settings.extended && context.shared()) {
    return context.leader() ? run_with_settings(settings, {}, view)
                            : k_exit_success;
  }
  std::optional<dataset> data = load_shared(settings, context);
  if (!data) return k_exit_failure;
  return run_on_data(settings, *data, stdout, context, view);
}

int run_on_data(const run_settings& settings,
                dataset& data,
                std::FILE* out,
                const run_context& context,
                run_view& view) {
  if (const std::optional<single_fit> fit =
          screen_variables(settings, data, out)) {
    return context.leader() ? save_screening(settings, data, *fit, out)
                            : k_exit_success;
  }
  if (settings.extended) {
    return run_extended(settings, data, out, context, view);
  }
  return run_passes(settings, data, out, view);
}

int run_program(int argc,
                char** argv,
                const run_context& context,
                run_view& view) {
  int status = k_exit_failure;
  try {
    status = run(argc, argv, context, view);
  } catch (const std::bad_alloc&) {
    std::fprintf(stdout, "Out of memory.\n");
    // The other processes would wait for this one.
    if (context.shared() && context.abort_all != nullptr) {
      std::fflush(stdout);
      context.abort_all(k_exit_failure);
    }
  }
  return check_console(status);
}

}  // namespace gepfit
