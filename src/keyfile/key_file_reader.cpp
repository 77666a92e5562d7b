#include "keyfile/key_file_reader.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "expr/limits.h"
#include "expr/reading_frame.h"
#include "expr/symbol_classes.h"
#include "keyfile/key_format.h"
#include "model/linear_model.h"

namespace gepfit {
namespace {

// A gene text is shown in a message up to this many symbols.
constexpr std::size_t k_shown_symbols = 40;

[[gnu::format(printf, 1, 2)]] std::string text(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

key_file_result failure(std::string message) {
  return {std::nullopt, std::move(message)};
}

// A gene text as a message shows it: its first symbols, each printable.
std::string shown_gene(std::string_view gene) {
  std::string shown = "\"";
  for (std::size_t i = 0; i < gene.size() && i < k_shown_symbols; ++i) {
    shown += printable_symbol(gene[i]);
  }
  if (gene.size() > k_shown_symbols) shown += "...";
  return shown + "\"";
}

// "1 record", "2 records".
std::string records(long count) {
  return text("%ld record%s", count, count == 1 ? "" : "s");
}

std::string record_name(int k, std::int32_t initial_nvars) {
  return text("record %d (variable %s)", k,
              printable_symbol(terminal_letter(initial_nvars + k)).c_str());
}

std::string header_error(std::int32_t initial_nvars, std::int32_t npass) {
  if (initial_nvars < 1 || initial_nvars > k_max_file_vars) {
    return text(
        "the header gives %d input variables; a run starts from 1 to %d",
        initial_nvars, k_max_file_vars);
  }
  if (npass < 0) return "the header announces " + records(npass);
  if (npass > k_max_variables - initial_nvars) {
    return text(
        "the header announces %s, but a run that starts from %d input "
        "variables appends at most %d",
        records(npass).c_str(), initial_nvars, k_max_variables - initial_nvars);
  }
  return "";
}

// The variables among `terminals` as a message names them, and the
// constant symbol when the terminals hold it.
std::string terminals_text(std::string terminals) {
  const bool constants = terminals.back() == k_constant_symbol;
  if (constants) terminals.pop_back();
  return "the variables a to " + printable_symbol(terminals.back()) +
         (constants
              ? ", the constant " + std::string(1, k_constant_symbol) + ","
              : "");
}

// Why `gene` does not decode over `terminals` and the function sets, or
// "" when it does. Every symbol of the text must be in a set, and the text
// must hold the gene's whole open reading frame, as the decoder reads it.
std::string gene_error(std::string_view gene,
                       const std::string& terminals,
                       const char* functions1,
                       const char* functions2) {
  const symbol_classes classes(terminals.c_str(), functions1, functions2);
  for (char symbol : gene) {
    if (!classes.in_any_set(symbol)) {
      return text(
          "gene text %s holds '%s', which is neither one of %s nor a function "
          "symbol (one-operand %s, two-operand %s)",
          shown_gene(gene).c_str(), printable_symbol(symbol).c_str(),
          terminals_text(terminals).c_str(), functions1, functions2);
    }
  }
  // With every symbol in a set the first has a reading, so a gene without
  // a frame is one whose symbols ran out.
  const reading_frame frame =
      read_frame(gene.data(), static_cast<int>(gene.size()), classes);
  if (frame.length > 0) return "";
  const int open = frame.shortfall.open;
  return text(
      "gene text %s does not decode: it ends with %d operand%s still missing "
      "(one-operand %s, two-operand %s)",
      shown_gene(gene).c_str(), open, open == 1 ? "" : "s", functions1,
      functions2);
}

// Reads record k into `record`; returns why it cannot, or "".
std::string read_record(field_reader& in,
                        int k,
                        const key_file& key,
                        const char* functions1,
                        const char* functions2,
                        scaled_gene& record) {
  const std::string name = record_name(k, key.initial_nvars);
  if (in.left() < k_key_record_lead_size) {
    return text(
        "%s is cut short: %zu bytes are left of the at least %zu it "
        "takes",
        name.c_str(), in.left(), k_key_record_fixed_size + 1);
  }
  record.intercept = in.real();
  record.slope = in.real();
  record.length = in.int32();
  if (record.length < 1 || record.length > k_key_max_gene_length) {
    return text(
        "%s: gene text length %d is outside 1 to %d, the longest gene "
        "of any head length up to %d",
        name.c_str(), record.length, k_key_max_gene_length,
        k_key_max_head_length);
  }
  const std::size_t rest = static_cast<std::size_t>(record.length) + 8;
  if (in.left() < rest) {
    return text(
        "%s is cut short: its gene text of %d symbols and its "
        "R-square need %zu more bytes, %zu are left",
        name.c_str(), record.length, rest, in.left());
  }
  record.gene = std::string(in.take(static_cast<std::size_t>(record.length)));
  record.rsquare = in.real();
  const std::string terminals = make_terminals(key.initial_nvars + k + 1);
  const std::string wrong =
      gene_error(record.gene, terminals, functions1, functions2);
  return wrong.empty() ? "" : name + ": " + wrong;
}

// The number of whole records in what follows the announced ones, or -1
// when those bytes are not a run of whole records.
// Passes over one record by its length field alone; false, leaving `in`
// anywhere, when the bytes left are not a whole record.
bool skip_record(field_reader& in) {
  if (in.left() < k_key_record_lead_size) return false;
  in.take(16);
  const std::int32_t length = in.int32();
  if (length < 1 || in.left() < static_cast<std::size_t>(length) + 8) {
    return false;
  }
  in.take(static_cast<std::size_t>(length) + 8);
  return true;
}

int whole_records_in(field_reader in) {
  int count = 0;
  for (; in.left() > 0; ++count) {
    if (!skip_record(in)) return -1;
  }
  return count;
}

std::string tail_error(const field_reader& in, std::int32_t npass) {
  const int more = whole_records_in(in);
  if (more > 0) {
    return text("the header announces %s, but the file holds %d",
                records(npass).c_str(), npass + more);
  }
  const std::string trailing =
      text("%zu byte%s", in.left(), in.left() == 1 ? " follows" : "s follow");
  if (npass == 0) return trailing + " a header that announces no record";
  return trailing + " the last of its " + records(npass);
}

// Where the announced records end, judged by their lengths alone; the end
// of `bytes` when they run out first (the records' own check says how).
std::size_t records_end(std::string_view bytes, std::int32_t npass) {
  field_reader in(bytes.substr(k_key_header_size));
  for (std::int32_t k = 0; k < npass; ++k) {
    if (!skip_record(in)) return bytes.size();
  }
  return bytes.size() - in.left();
}

// Why the model of an extended search cannot be used, or "": it stands in
// a file without records, and each gene is one whole tree over the inputs,
// the constant symbol and the function sets. The summary's decoder has
// matched the constants to their symbols.
std::string extended_model_error(const linear_model& model,
                                 const key_file& key) {
  if (!key.records.empty()) {
    return "it names the model of an extended search, but the file holds " +
           records(static_cast<long>(key.records.size()));
  }
  const std::string terminals =
      make_terminals(key.initial_nvars) + k_constant_symbol;
  const symbol_classes classes(terminals.c_str(), key.functions1.c_str(),
                               key.functions2.c_str());
  for (const constant_gene& gene : model.genes) {
    const int length = static_cast<int>(gene.symbols.size());
    if (length < 1 || length > k_key_max_gene_length) {
      return text("its extended model has a gene text of %d symbols", length);
    }
    const std::string wrong =
        gene_error(gene.symbols, terminals, key.functions1.c_str(),
                   key.functions2.c_str());
    if (!wrong.empty()) return "its extended model's " + wrong;
    const int used = read_frame(gene.symbols.data(), length, classes).length;
    if (used != length) {
      return text(
          "its extended model's gene text %s ends its tree after %d of its "
          "%d symbols",
          shown_gene(gene.symbols).c_str(), used, length);
    }
  }
  return "";
}

// Why the summary's final model cannot be used, or "": a model of the
// pass that beat the target reads every variable the records define; one
// of screening is a single input.
std::string final_model_error(const run_summary& summary, const key_file& key) {
  const scaled_gene& model = summary.model;
  switch (summary.model_kind) {
    case final_model::none:
    case final_model::last_appended:
      return key.records.empty() &&
                     summary.model_kind == final_model::last_appended
                 ? "it names the last record, but there is none"
                 : "";
    case final_model::extended:
      if (summary.found_as && !summary.found_as->powers.empty() &&
          summary.found_as->powers.size() !=
              static_cast<std::size_t>(key.initial_nvars)) {
        return text(
            "its function of the target gives powers of %d inputs, not of "
            "the %d of the key",
            static_cast<int>(summary.found_as->powers.size()),
            key.initial_nvars);
      }
      return extended_model_error(*summary.extended, key);
    case final_model::target_pass:
    case final_model::screening:
      break;
  }
  if (model.length < 1 || model.length > k_key_max_gene_length ||
      (summary.model_kind == final_model::screening && model.length != 1)) {
    return text("its final model has a gene text of %d symbols", model.length);
  }
  const int nvars =
      key.initial_nvars + (summary.model_kind == final_model::screening
                               ? 0
                               : static_cast<int>(key.records.size()));
  const std::string wrong =
      gene_error(model.gene, make_terminals(nvars), key.functions1.c_str(),
                 key.functions2.c_str());
  return wrong.empty() ? "" : "its final model's " + wrong;
}

// The function sets the gene texts are read with: those asked for, else
// the summary's, else the defaults.
void choose_function_sets(const char* functions1,
                          const char* functions2,
                          key_file& key) {
  const run_summary* summary = key.summary ? &*key.summary : nullptr;
  key.functions1 = functions1 != nullptr ? functions1
                   : summary != nullptr  ? summary->functions1
                                         : k_default_functions1;
  key.functions2 = functions2 != nullptr ? functions2
                   : summary != nullptr  ? summary->functions2
                                         : k_default_functions2;
}

struct file_closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The first `limit` bytes of the file at `path`, or all of a shorter
// one; false, with errno set, when it cannot be opened or read (a folder,
// say).
bool read_file_front(const std::string& path,
                     std::size_t limit,
                     std::string& bytes) {
  std::unique_ptr<std::FILE, file_closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  bytes.resize(limit);
  bytes.resize(std::fread(bytes.data(), 1, limit, file.get()));
  return std::ferror(file.get()) == 0;
}

}  // namespace

key_file_result decode_keyfile(std::string_view bytes,
                               const char* functions1,
                               const char* functions2) {
  if (bytes.size() > k_key_max_file_size) {
    return failure(
        text("the file is longer than the %zu bytes of the longest key "
             "file (%d records of genes of head length %d and a run summary "
             "of %zu bytes)",
             k_key_max_file_size, k_key_max_records, k_key_max_head_length,
             k_key_max_summary_size));
  }
  if (bytes.size() < k_key_header_size) {
    return failure(
        text("the file is shorter than its %zu-byte header: it "
             "holds %zu bytes",
             k_key_header_size, bytes.size()));
  }
  field_reader in(bytes);
  key_file key;
  key.initial_nvars = in.int32();
  const std::int32_t npass = in.int32();
  if (std::string wrong = header_error(key.initial_nvars, npass);
      !wrong.empty()) {
    return failure(std::move(wrong));
  }
  // A summary follows the records when what follows them begins with its
  // tag; anything else there is refused below as bytes that do not belong.
  const std::size_t end = records_end(bytes, npass);
  if (bytes.substr(end).starts_with(k_summary_tag)) {
    run_summary_result read = decode_run_summary(bytes.substr(end));
    // A whole summary is checksummed: where it contradicts the header, or
    // holds texts no listing or export can show, the file is not trusted.
    if (read.summary) {
      std::string wrong = summary_text_error(*read.summary);
      if (!wrong.empty()) return failure("the run summary: " + wrong);
      wrong = summary_counts_error(*read.summary, key.initial_nvars, npass);
      if (!wrong.empty()) return failure(std::move(wrong));
    }
    key.summary = std::move(read.summary);
    key.summary_problem = std::move(read.error);
    in = field_reader(bytes.substr(0, end));
    in.take(k_key_header_size);
  }
  choose_function_sets(functions1, functions2, key);
  functions1 = key.functions1.c_str();
  functions2 = key.functions2.c_str();
  for (int k = 0; k < npass; ++k) {
    if (in.left() == 0) {
      return failure(text("the header announces %s, but the file holds %d",
                          records(npass).c_str(), k));
    }
    scaled_gene record;
    std::string wrong = read_record(in, k, key, functions1, functions2, record);
    if (!wrong.empty()) return failure(std::move(wrong));
    key.records.push_back(std::move(record));
  }
  if (in.left() > 0) return failure(tail_error(in, npass));
  if (key.summary) {
    key.summary_problem = final_model_error(*key.summary, key);
    if (!key.summary_problem.empty()) key.summary.reset();
  }
  return {std::move(key), ""};
}

key_file_result read_keyfile(const std::string& path,
                             const char* functions1,
                             const char* functions2) {
  std::string bytes;
  if (!read_file_front(path, k_key_max_file_size + 1, bytes)) {
    return failure(path + ": cannot be read: " + std::strerror(errno));
  }
  key_file_result result = decode_keyfile(bytes, functions1, functions2);
  if (!result.key) result.error = path + ": " + result.error;
  return result;
}

}  // namespace gepfit
