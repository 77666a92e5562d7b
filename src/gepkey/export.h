#ifndef GEPFIT_GEPKEY_EXPORT_H_
#define GEPFIT_GEPKEY_EXPORT_H_

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gepkey/emit_tree.h"
#include "gepkey/input_names.h"
#include "gepkey/key_model.h"
#include "model/linear_model.h"

namespace gepfit {

struct export_options {
  key_source key;
  name_source names;
  std::string language;  // one of export_languages()
};

// The languages a model is exported to, in the order help shows them.
std::vector<std::string> export_languages();

// Prints the final model of a key file on `out` as code in the chosen
// language. Returns the exit status; errors go to `err`.
int run_export(const export_options& options, std::FILE* out, std::FILE* err);

// The exports, each the whole text for a model with at least one record;
// `names` names its inputs.
std::string export_c(const key_model& model,
                     const std::vector<std::string>& names);
std::string export_python(const key_model& model,
                          const std::vector<std::string>& names);
std::string export_latex(const key_model& model,
                         const std::vector<std::string>& names);
std::string export_sympy(const key_model& model,
                         const std::vector<std::string>& names);

// Which records the final model reads: the last one, and every record
// that a record it reads reads, down to the inputs.
std::vector<bool> records_in_model(const key_model& model);

// " + V", or " - |V|" for a negative V, followed by `rest`, with the number
// written by `number`: adding V * R gives the same double as subtracting
// |V| * R, as subtracting a number adds its negation.
std::string signed_term(double value,
                        const std::string& rest,
                        const std::function<std::string(double)>& number);

// "S * E + I", or "S * E - |I|" for a negative intercept, with the numbers
// written by `number`: the same value as slope * E + intercept.
std::string scaled_text(const scaled_gene& record,
                        const std::string& expression,
                        const std::string& times,
                        const std::function<std::string(double)>& number);

// "c0 + c1 * G1 + ... + cG * GG" for the texts `genes` of the extended
// model's genes, each sign folded as signed_term folds it: the sum
// eval_linear_model computes, left to right.
std::string linear_text(const linear_model& model,
                        const std::vector<std::string>& genes,
                        const std::string& times,
                        const std::function<std::string(double)>& number);

// Variable names for code that takes the inputs as an array: x[k] for
// input k, vN for the appended variable at index N.
std::string indexed_variable(const key_model& model, int index);

// The name code gives gene i (from 0) of an extended model: g1, g2, ...
std::string gene_name(int i);

// How a language writes one assignment of a model's body: `name` takes
// `expression`; `letter` names the appended variable it computes, or is
// empty for a temporary or a gene. The text ends with its line end.
using assignment_writer =
    std::function<std::string(const std::string& name,
                              const std::string& expression,
                              const std::string& letter)>;

// The body that computes, in order, the parts of the final model: the
// appended variables it reads, each scaled with numbers written by
// `number` and named to `assign` by its name in `names`
// (model_variable_names), or the genes of an extended model, each
// assigned to its gene_name. Subexpressions nested too deep for the language
// are assigned to temporaries t0, t1, ... first. `language` gives the
// variables, the zero, the constants and the functions; every operation it
// applies is added to `used`, for the helpers to emit.
std::string model_body(const key_model& model,
                       const std::vector<std::string>& names,
                       code_language language,
                       const assignment_writer& assign,
                       const std::function<std::string(double)>& number,
                       std::set<operation>& used);

// The text of the final model's value after model_body: the last appended
// variable, or the extended model's sum of its genes with the coefficients
// written by `number`.
std::string model_value(const key_model& model,
                        const code_language& language,
                        const std::function<std::string(double)>& number);

}  // namespace gepfit

#endif  // GEPFIT_GEPKEY_EXPORT_H_
