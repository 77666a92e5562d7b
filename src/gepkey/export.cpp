/*
 * Writes the final model of a key file in a language chosen by name from k_languages. A model is
 * either a chain of scaled records ending in the final variable, or an extended linear model over
 * genes. For a chain, records_in_model works out which records the final one depends on, and only
 * those are assigned. body_writer gathers one assignment per record or gene in the target
 * language, noting the operations used. It assigns a subexpression nested too deep to a temporary
 * first. signed_term, scaled_text and linear_text lay out the numeric parts with explicit signs.
 */
#include "gepkey/export.h"

#include <cmath>

#include "gepkey/messages.h"

namespace gepfit {
namespace {

using exporter = std::string (*)(const key_model&,
                                 const std::vector<std::string>&);

struct language_entry {
  const char* name;
  exporter write;
};

// Names are given in this order by export_languages, which CLI11 uses to check --lang, and
// run_export looks the language up in the same table.
constexpr language_entry k_languages[] = {
    {"c", export_c},
    {"python", export_python},
    {"latex", export_latex},
    {"sympy", export_sympy},
};

// Marks the records that the terminals below `node` of record k read.
void mark_read(const key_model& model,
               int k,
               const etnode* node,
               std::vector<bool>& read) {
  if (node == nullptr) return;
  // Subtracting initial_nvars from the variable index gives a record number. Inputs come out
  // negative and are skipped. Only earlier records (below k) are marked, so record k's own
  // placeholder does not count.
  if (node->kind == k_terminal) {
    const int record =
        variable_index(model, k, node->symbol) - model.initial_nvars();
    if (record >= 0 && record < k) read[record] = true;
    return;
  }
  mark_read(model, k, node->left.get(), read);
  mark_read(model, k, node->right.get(), read);
}

}  // namespace

std::vector<bool> records_in_model(const key_model& model) {
  std::vector<bool> read(model.nrecords(), false);
  // The last record yields the model's value. Since k walks downward and only smaller indices are
  // marked, every record it reads, and each record those read, is reached before the loop passes
  // it.
  read.back() = true;
  for (int k = model.nrecords() - 1; k >= 0; --k) {
    if (read[k]) mark_read(model, k, decode_record(model, k).get(), read);
  }
  return read;
}

std::vector<std::string> export_languages() {
  std::vector<std::string> names;
  for (const language_entry& entry : k_languages) names.push_back(entry.name);
  return names;
}

std::string signed_term(double value,
                        const std::string& rest,
                        const std::function<std::string(double)>& number) {
  // A NaN is never given a minus sign. -2.5 gives " - 2.5", and -0.0 gives " - " followed by
  // number(0.0).
  const bool minus = std::signbit(value) && !std::isnan(value);
  return (minus ? " - " + number(-value) : " + " + number(value)) + rest;
}

std::string scaled_text(const scaled_gene& record,
                        const std::string& expression,
                        const std::string& times,
                        const std::function<std::string(double)>& number) {
  // For example, slope 2, intercept -1 and expression v3 give "2 * v3 - 1" when `number` writes
  // plain decimals.
  return number(record.slope) + " " + times + " " + expression +
         signed_term(record.intercept, "", number);
}

std::string linear_text(const linear_model& model,
                        const std::vector<std::string>& genes,
                        const std::string& times,
                        const std::function<std::string(double)>& number) {
  // Coefficient 0 is the intercept, and coefficient i + 1 belongs to gene i: {1, 2, -3} with g1
  // and g2 gives "1 + 2 * g1 - 3 * g2".
  std::string text = number(model.coefficients[0]);
  for (std::size_t i = 0; i < genes.size(); ++i) {
    text += signed_term(model.coefficients[i + 1], " " + times + " " + genes[i],
                        number);
  }
  return text;
}

int run_export(const export_options& options, std::FILE* out, std::FILE* err) {
  const std::optional<key_model> model = load_key_model(options.key, err);
  // When the model fails to load, the run fails without writing anything on `out`.
  if (!model) return k_gepkey_failure;
  if (!model->has_model()) {
    print_error(err, model->path +
                         ": no variable was appended, so there is no model "
                         "to export");
    return k_gepkey_failure;
  }
  const std::optional<std::vector<std::string>> names =
      model_input_names(options.names, *model, err);
  if (!names) return k_gepkey_failure;
  // The first entry with a matching name writes the whole export in a single call.
  for (const language_entry& entry : k_languages) {
    if (options.language == entry.name) {
      std::fputs(entry.write(*model, *names).c_str(), out);
      return k_gepkey_success;
    }
  }
  print_error(err, "no export to " + options.language);
  return k_gepkey_failure;
}

std::string indexed_variable(const key_model& model, int index) {
  // With 3 inputs, index 2 gives "x[2]" and index 3 gives "v3".
  return index < model.initial_nvars() ? "x[" + std::to_string(index) + "]"
                                       : "v" + std::to_string(index);
}

// Gene names start at one: i = 0 gives "g1".
std::string gene_name(int i) { return "g" + std::to_string(i + 1); }

namespace {

// Collects the assignments of a body in one language. Its language applies
// the language's functions, noting each operation in `used`, and hands a
// subexpression nested too deep to a temporary t0, t1, ... that it assigns
// first.
class body_writer {
 public:
  body_writer(code_language language,
              const assignment_writer& assign,
              std::set<operation>& used)
      : language_(std::move(language)), assign_(assign) {
    // Deep enough for any formula a reader follows, shallow enough for the
    // parsers of the languages (Python refuses deeply nested parentheses).
    constexpr int k_max_nesting = 32;
    // `used` is captured by reference, so it must outlive the writer.
    language_.note = [&used](operation op) { used.insert(op); };
    language_.max_nesting = k_max_nesting;
    // The hoist function captures `this`. Copying is deleted because a copy's hoist would still
    // write into the original's body.
    language_.hoist = [this](const std::string& expression) {
      // Temporaries are numbered t0, t1, ... in order. Each is added to the body while its
      // enclosing expression is still being written, so it is assigned before the line that uses
      // it.
      const std::string name = "t" + std::to_string(temporaries_++);
      add(name, expression, "");
      return name;
    };
  }
  body_writer(const body_writer&) = delete;
  body_writer& operator=(const body_writer&) = delete;

  const code_language& language() const { return language_; }

  void add(const std::string& name,
           const std::string& expression,
           const std::string& letter) {
    // The letter passed along is the input's name for a record, and "" for a gene or a temporary.
    body_ += assign_(name, expression, letter);
  }

  const std::string& body() const { return body_; }

 private:
  code_language language_;
  const assignment_writer& assign_;
  std::string body_;
  int temporaries_ = 0;
};

void add_records(const key_model& model,
                 const std::vector<std::string>& names,
                 const std::function<std::string(double)>& number,
                 body_writer& writer) {
  const std::vector<bool> in_model = records_in_model(model);
  for (int k = 0; k < model.nrecords(); ++k) {
    // Records that the final model never reads are left out of the body.
    if (!in_model[k]) continue;
    const std::string expression = emit_record(model, k, writer.language());
    const int index = model.initial_nvars() + k;
    // Record k is assigned to variable initial_nvars + k, as its expression times the slope plus
    // the intercept.
    writer.add(writer.language().variable(index),
               scaled_text(model.key.records[k], expression, "*", number),
               names[index]);
  }
}

void add_genes(const key_model& model, body_writer& writer) {
  const std::vector<et_ptr> trees = extended_trees(model);
  for (std::size_t i = 0; i < trees.size(); ++i) {
    writer.add(gene_name(static_cast<int>(i)),
               emit_gene(trees[i].get(), writer.language()), "");
  }
}

}  // namespace

std::string model_body(const key_model& model,
                       const std::vector<std::string>& names,
                       code_language language,
                       const assignment_writer& assign,
                       const std::function<std::string(double)>& number,
                       std::set<operation>& used) {
  body_writer writer(std::move(language), assign, used);
  // An extended model's body holds only its genes, while any other model's holds its records.
  if (model.extended() != nullptr) {
    add_genes(model, writer);
  } else {
    add_records(model, names, number, writer);
  }
  return writer.body();
}

std::string model_value(const key_model& model,
                        const code_language& language,
                        const std::function<std::string(double)>& number) {
  const linear_model* extended = model.extended();
  // A model that is not extended is worth its final variable, as that variable's text.
  if (extended == nullptr) return language.variable(model.final_variable());
  std::vector<std::string> genes;
  for (std::size_t i = 0; i < extended->genes.size(); ++i) {
    genes.push_back(gene_name(static_cast<int>(i)));
  }
  return linear_text(*extended, genes, "*", number);
}

}  // namespace gepfit
