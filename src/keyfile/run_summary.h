#ifndef GEPFIT_KEYFILE_RUN_SUMMARY_H_
#define GEPFIT_KEYFILE_RUN_SUMMARY_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/linear_model.h"
#include "model/scaled_gene.h"
#include "model/target_function.h"

namespace gepfit {

// How a run ended.
enum class run_end : std::int32_t {
  target_reached = 1,    // a pass beat the R-square target
  cannot_do_better = 2,  // a pass did not improve on the one before
  iteration_limit = 3,   // the last pass ended at its iteration limit
  interrupted = 4,       // Ctrl-C or SIGTERM ended the run early
  variable_limit = 5,    // no room for another appended variable
  screening = 6,         // one input alone beat the target
  stagnated = 7,         // the extended search went long without a better model
  time_limit = 8,        // the extended search used the time it was given
};

// Which model the run found in the end.
enum class final_model : std::int32_t {
  none = 0,           // nothing better than the inputs
  target_pass = 1,    // `model`: the pass that beat the target, not a record
  last_appended = 2,  // the last record of the key file
  screening = 3,      // `model`: one input, its letter as a gene of length 1
  extended = 4,       // `extended`: the model of the extended search
};

// The settings of a run that decide its result (the thread count does not).
struct run_parameters {
  std::int32_t seed = 0;
  std::int32_t max_vars = 0;
  std::int64_t max_iter = 0;
  std::int32_t max_rows = 0;
  std::int32_t head_length = 0;
  std::int32_t popsize = 0;
  std::int32_t npass = 0;
  double cutoff = 0;
  double r2_target = 0;
  double mutation = 0;
  double crossover = 0;
  double inversion = 0;
  std::int32_t nrows = 0;  // observations the run used
};

// What a key file keeps besides its records: how the run ended, the model
// it found in the end, the symbol sets, the data file's column names and
// the run's settings. It follows the records in a block of its own that a
// reader of the records alone never reaches.
struct run_summary {
  run_end end = run_end::iteration_limit;
  final_model model_kind = final_model::none;
  scaled_gene model;  // for target_pass and screening
  std::string functions1;
  std::string functions2;
  std::vector<std::string> names;  // the header's fields, target first
  std::string version;             // of the program that wrote the file
  run_parameters parameters;
  std::string search;  // the search options as given; empty for classic runs
  std::optional<linear_model> extended;  // exactly when model_kind is extended
  // The function of the target of whose law `extended` is the lifted
  // form, when the search found it so; only with an extended model.
  std::optional<target_function> found_as;
  // Rows left out of the search that chose the extended model, and its
  // R-square on them; 0 rows when none were left out.
  std::int32_t validation_rows = 0;
  double validation_rsquare = 0.0;
  // The units the header gave its columns, as written, one per name;
  // empty when it gave none.
  std::vector<std::string> units;
};

// The block: an 8-byte tag "gepfit\x1a\x01", a uint32 version, a uint32 size
// of the body, the body, and the zlib CRC-32 of all before it, little-endian.
// Version 2 is the body of version 1 followed by the search options as a
// text and, for an extended model, that model: int32 gene count G; per gene
// its symbols as a text, then an int32 count of its constants and the
// doubles; an int32 count of coefficients, G + 1, and the doubles; the
// model's R-square as a double. A text is an int32 length and its bytes.
// Only version 2 names the end `stagnated`, which only the extended search
// reaches; an extended model has at most k_max_model_genes genes. Version 3
// is version 2 that may also name the end `time_limit`: a program that
// reads versions 1 and 2 alone refuses it rather than misread the end.
// Version 4 is version 3 followed by the function of the target that the
// extended model was found as a law of: an int32 target_transform and an
// int32 count of whole exponents of the inputs with the int32 exponents
// (each -3 to 3; a count of 0 but for the product of powers). Version 5
// is version 3 followed by an int32 1 and the function of the target as
// in version 4, or an int32 0 when there is none, then the int32 count of
// rows left out of the search that chose the model (at least 1) and the
// model's R-square on them as a double. Version 6 is version 5, where
// the rows left out may be 0 and the model of any kind, followed by the
// int32 count of units, one per name, and each unit as a text.
constexpr std::string_view k_summary_tag{"gepfit\x1a\x01", 8};
constexpr std::uint32_t k_summary_version_1 = 1;
constexpr std::uint32_t k_summary_version_2 = 2;
constexpr std::uint32_t k_summary_version_3 = 3;
constexpr std::uint32_t k_summary_version_4 = 4;
constexpr std::uint32_t k_summary_version_5 = 5;
constexpr std::uint32_t k_summary_version_6 = 6;

// Appends the block of `summary` to `out`: version 1, byte for byte as
// programs that know no other write it, when the summary has no search
// options and no extended model; else version 6 when the header gave
// units, version 5 when rows were left out
// of the search (validation_rows), version 4 when the extended model
// was found as a law of a function of the target, version 3 when the run
// ended at its time limit, and version 2 otherwise. `extended` must be
// present exactly when model_kind is extended, and `found_as` and
// validation rows only then.
void encode_run_summary(const run_summary& summary, std::string& out);

// Either the summary that `bytes` (the block, and nothing after it) holds
// or a message in lower case saying what is wrong with it. An extended
// model comes with one coefficient more than genes and each gene with as
// many constants as its text says it holds, but whether its genes decode
// depends on the key file's inputs: the key file reader checks that.
struct run_summary_result {
  std::optional<run_summary> summary;
  std::string error;
};
run_summary_result decode_run_summary(std::string_view bytes);

// Why the summary's texts (the names, the version, the search options)
// cannot be shown as they are, or "": they hold a control byte, which
// could break a line of a listing or of exported code.
std::string summary_text_error(const run_summary& summary);

// Why the key file header's counts contradict what the summary records of
// the run, or "": the inputs of a run are the header's columns after the
// target, at most max_vars of them, and each pass appends one record at
// most. A summary that records no settings (max_vars 0) is not compared.
std::string summary_counts_error(const run_summary& summary,
                                 std::int32_t initial_nvars,
                                 std::int32_t records);

}  // namespace gepfit

#endif  // GEPFIT_KEYFILE_RUN_SUMMARY_H_
