/*
 * Builds gepkey's command line with CLI11 from three subcommands, show, predict and export. Each
 * subcommand fills its own options struct through shared helpers for the key-file and input-name
 * options. parse_and_run parses the line once, then hands the options of the one subcommand that
 * was parsed to its run function. run_gepkey wraps this: it turns running out of memory into a
 * failure status, and it makes a failed write to standard output override any other status.
 */
#include "gepkey/cli.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "expr/limits.h"
#include "gepkey/export.h"
#include "gepkey/messages.h"
#include "gepkey/predict.h"
#include "gepkey/show.h"
#include "runtime/version.h"

namespace gepfit {
namespace {

// A function set holds 1 to 10 symbols, as in gepfit.
std::string check_function_set(const std::string& symbols) {
  // CLI11 treats a returned text as the error message and "" as a pass, so an empty set is
  // refused, and so is one longer than k_max_function_symbols.
  if (symbols.empty() ||
      symbols.size() > static_cast<std::size_t>(k_max_function_symbols)) {
    return "a function set holds 1 to 10 symbols";
  }
  return "";
}

// Shared by all three subcommands. The key file is a required positional. The function-set
// options, when given, take the place of the sets the key file records.
void add_key_options(CLI::App& command, key_source& key) {
  command.add_option("KEYFILE", key.path, "Key file written by gepfit")
      ->required();
  command
      .add_option("-o,--functions1", key.functions1,
                  "One-operand function symbols of the run, 1 to 10 "
                  "(default: as the key file records, else ACDELQRS)")
      ->check(check_function_set);
  command
      .add_option("-O,--functions2", key.functions2,
                  "Two-operand function symbols of the run, 1 to 10 "
                  "(default: as the key file records, else +*-/^)")
      ->check(check_function_set);
}

// --header excludes --names, so CLI11 rejects a command line that gives both.
void add_name_options(CLI::App& command, name_source& names) {
  CLI::Option* list =
      command
          .add_option("--names", names.names,
                      "Names of the inputs, comma-separated: x1,x2,...")
          ->check(names_list_error);
  command
      .add_option("--header", names.header_path,
                  "Name the inputs as in the header line of DATAFILE")
      ->option_text("DATAFILE")
      ->excludes(list);
}

CLI::App* add_show(CLI::App& app, show_options& options) {
  CLI::App* show = app.add_subcommand(
      "show", "Print the appended variables and the final model");
  add_key_options(*show, options.key);
  add_name_options(*show, options.names);
  return show;
}

CLI::App* add_predict(CLI::App& app, predict_options& options) {
  CLI::App* predict = app.add_subcommand(
      "predict", "Apply the model to every row of a data file");
  add_key_options(*predict, options.key);
  predict
      ->add_option("DATAFILE", options.data_path,
                   "Data file: target, then inputs; by the names of its "
                   "header when the key file keeps the run's")
      ->required();
  CLI::Option* all = predict->add_flag(
      "--all", options.all,
      "Print the target, the inputs and every appended variable as CSV");
  CLI::Option* score = predict->add_flag(
      "--score", options.score,
      "Print R-square, RMSE and MAE of the predictions against the target, "
      "over the rows where both are finite");
  // With no target column there is nothing to score against, so --no-target cannot go with
  // --score. --score also excludes --all.
  predict
      ->add_flag("--no-target", options.no_target,
                 "Every column of DATAFILE is an input")
      ->excludes(score);
  score->excludes(all);
  return predict;
}

CLI::App* add_export(CLI::App& app, export_options& options) {
  CLI::App* command = app.add_subcommand(
      "export", "Write the final model as code or as a formula");
  add_key_options(*command, options.key);
  command->add_option("--lang", options.language, "Language of the export")
      ->required()
      ->check(CLI::IsMember(export_languages()));
  add_name_options(*command, options.names);
  return command;
}

// Parses the command line and runs the command it names; returns the exit
// status.
int parse_and_run(int argc, char** argv) {
  CLI::App app{
      "Reads a key file written by gepfit: shows its model, predicts with it "
      "on new data and exports it as code.",
      "gepkey"};
  app.set_version_flag("--version", std::string("gepkey ") + program_version() +
                                        "\nbuilt with " + build_libraries());
  // Exactly one subcommand is required. With none, or with two, parse throws a ParseError and the
  // run ends with k_gepkey_usage.
  app.require_subcommand(1);
  show_options show;
  predict_options predict;
  export_options exported;
  // The export subcommand's pointer is not kept. Since exactly one subcommand was parsed, export
  // is the case left over at the end.
  CLI::App* show_command = add_show(app, show);
  CLI::App* predict_command = add_predict(app, predict);
  add_export(app, exported);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 prints help, the version or what is wrong, and gives 0 for the
    // first two and its own codes for the rest.
    return app.exit(error) == 0 ? k_gepkey_success : k_gepkey_usage;
  }
  if (show_command->parsed()) return run_show(show, stdout, stderr);
  if (predict_command->parsed()) return run_predict(predict, stdout, stderr);
  return run_export(exported, stdout, stderr);
}

// Flushes `out`; when any write to it failed, says so on `err`, with the
// reason when the flush gives one, and returns false.
bool output_written(std::FILE* out, const char* name, std::FILE* err) {
  // errno is cleared first, so that a value left from an earlier call is not reported as the
  // flush's reason.
  errno = 0;
  const bool flushed = std::fflush(out) == 0;
  const int reason = errno;
  // ferror also catches an earlier fputs that failed, even when this flush itself succeeds.
  if (flushed && std::ferror(out) == 0) return true;
  std::string message = std::string(name) + ": cannot be written";
  // Only a failed flush supplies errno. A failure seen only through ferror is reported without a
  // reason.
  if (!flushed && reason != 0) {
    message += std::string(": ") + std::strerror(reason);
  }
  print_error(err, message);
  return false;
}

}  // namespace

int run_gepkey(int argc, char** argv) {
  // The status stays k_gepkey_failure when bad_alloc escapes the command.
  int status = k_gepkey_failure;
  try {
    status = parse_and_run(argc, argv);
  } catch (const std::bad_alloc&) {
    print_error(stderr, "out of memory");
  }
  // Every command writes on standard output only (CLI11's help too, as
  // std::cout shares its buffer), so this one check covers them all.
  if (!output_written(stdout, "standard output", stderr)) {
    // A failed write overrides the command's own status, success included.
    return k_gepkey_failure;
  }
  return status;
}

}  // namespace gepfit
