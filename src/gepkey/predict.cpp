/*
 * Runs the predict command: loads the key model, reads the data file with columns chosen from the
 * recorded names, appends the model's column, then prints the predictions, every column, or a
 * score. columns_of decides how load_model_data maps the columns. apply_model leaves the final
 * model's column last, which the score and the plain output read as data.columns.back().
 */
#include "gepkey/predict.h"

#include "gepkey/input_names.h"
#include "gepkey/messages.h"
#include "gepkey/model_data.h"
#include "gepkey/score.h"
#include "model/append_variable.h"

namespace gepfit {
namespace {

// Every value is written with 17 significant digits, enough to read back
// the same double.
void print_value(std::FILE* out, double value) {
  std::fprintf(out, "%.17g", value);
}

void print_header(const dataset& data,
                  bool has_target,
                  int ninputs,
                  std::FILE* out) {
  const char* separator = "";
  if (has_target) {
    // Without a header the target column is headed "target".
    std::fputs(data.has_header ? data.names[0].c_str() : "target", out);
    separator = ",";
  }
  for (int k = 0; k < data.nvars; ++k) {
    // Only the inputs take header names; the columns the model appends, past ninputs, and every
    // column of a headerless file are named by letter.
    const bool named = data.has_header && k < ninputs;
    std::fprintf(
        out, "%s%s", separator,
        named ? data.names[1 + k].c_str() : variable_letter(k).c_str());
    separator = ",";
  }
  std::fputc('\n', out);
}

void print_columns(const dataset& data,
                   bool has_target,
                   int ninputs,
                   std::FILE* out) {
  print_header(data, has_target, ninputs, out);
  for (int i = 0; i < data.nrows; ++i) {
    // A row starts with its target when the file gave one, then each column in order.
    if (has_target) {
      print_value(out, data.target[i]);
      std::fputc(',', out);
    }
    for (int k = 0; k < data.nvars; ++k) {
      if (k > 0) std::fputc(',', out);
      print_value(out, data.columns[k][i]);
    }
    std::fputc('\n', out);
  }
}

// Appends the final model's column to `data`, after the variables the
// model appends before it.
void apply_model(const key_model& model, dataset& data) {
  const char* functions1 = model.functions1.c_str();
  const char* functions2 = model.functions2.c_str();
  // An extended model appends its one column over the inputs; a chain appends each record's
  // variable in turn, so either way the final model ends up last.
  if (const linear_model* extended = model.extended()) {
    append_linear_model(data, *extended, model.initial_nvars(), functions1,
                        functions2);
  } else {
    apply_records(data, model.key.records, functions1, functions2);
  }
}

// The names of the run's target and inputs when the key file keeps them
// and each is a name of its own; else none, and the columns of a data file
// are taken by position.
std::vector<std::string> recorded_names(const key_model& model) {
  const std::optional<run_summary>& summary = model.key.summary;
  const std::size_t count = static_cast<std::size_t>(model.initial_nvars()) + 1;
  // Fewer recorded names than the target plus the inputs means the data columns go by position.
  if (!summary || summary->names.size() < count) return {};
  std::vector<std::string> names(summary->names.begin(),
                                 summary->names.begin() + count);
  // Only whether names_error finds a fault matters here; a repeated name or a control byte drops
  // every name.
  if (!names_error(names, "").empty()) return {};
  return names;
}

model_columns columns_of(const key_model& model,
                         const predict_options& options) {
  model_columns columns;
  columns.ninputs = model.initial_nvars();
  columns.names = recorded_names(model);
  if (!columns.names.empty() && model.key.summary) {
    const std::vector<std::string>& units = model.key.summary->units;
    if (!units.empty()) {
      // Takes one unit per kept name, the target's and each input's, in the same order.
      columns.units.assign(units.begin(),
                           units.begin() + static_cast<std::ptrdiff_t>(
                                               columns.names.size()));
    }
  }
  // no_target takes precedence over score and all; with none of them set, the target stays
  // target_use::unread.
  if (options.no_target) {
    columns.target = target_use::none;
  } else if (options.score) {
    columns.target = target_use::scored;
  } else if (options.all) {
    columns.target = target_use::shown;
  }
  return columns;
}

}  // namespace

int run_predict(const predict_options& options,
                std::FILE* out,
                std::FILE* err) {
  const std::optional<key_model> model = load_key_model(options.key, err);
  if (!model) return k_gepkey_failure;
  // With --all a file without a model still prints the data's columns.
  if (!model->has_model() && !options.all) {
    print_error(err, model->path +
                         ": no variable was appended, so there is no model "
                         "to predict with");
    return k_gepkey_failure;
  }
  std::optional<model_rows> rows =
      load_model_data(options.data_path, columns_of(*model, options), err);
  if (!rows) return k_gepkey_failure;
  dataset& data = rows->data;
  // Checked before the model is applied, since an empty file would leave nothing to score.
  if (options.score && data.nrows == 0) {
    print_error(err, options.data_path + ": no rows to score");
    return k_gepkey_failure;
  }
  apply_model(*model, data);
  if (options.all) {
    print_columns(data, rows->has_target, model->initial_nvars(), out);
  } else if (options.score) {
    const prediction_score score = score_of(data.target, data.columns.back());
    // No scored rows would leave the score's values meaningless, so nothing is printed.
    if (score.scored == 0) {
      print_error(err, options.data_path +
                           ": no row has a finite prediction and target to "
                           "score");
      return k_gepkey_failure;
    }
    print_score(score, out);
  } else {
    // One prediction a line, in row order.
    for (double value : data.columns.back()) {
      print_value(out, value);
      std::fputc('\n', out);
    }
  }
  return k_gepkey_success;
}

}  // namespace gepfit
