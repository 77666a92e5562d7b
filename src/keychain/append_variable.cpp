/*
 * Turns each key record into a new input column. It builds the expression tree of the record's
 * gene over the current variables plus one more, evaluates it on every row, applies the record's
 * slope and intercept, and appends the result as the next variable. apply_records does this in
 * file order, so each record's tree can read the columns added by the records before it.
 */
#include "keychain/append_variable.h"

#include <limits>
#include <string>

#include "expr/eval.h"
#include "expr/karva.h"
#include "expr/limits.h"

namespace gepfit {

void append_variable(dataset& data,
                     const key_record& record,
                     const char* functions1,
                     const char* functions2) {
  // The gene decodes over nvars + 1 terminals, the same count the key file reader checks record k
  // against (initial_nvars + k + 1).
  const std::string terminals = make_terminals(data.nvars + 1);
  const et_ptr tree =
      build_et(record.gene.data(), record.length, terminals.c_str(), functions1,
               functions2, nullptr);
  std::vector<double> column(static_cast<std::size_t>(data.nrows));
  // The tree walk reads a row; the new place holds 0.0, so that a tree that
  // could name it reads a defined value.
  std::vector<double> row(static_cast<std::size_t>(data.nvars) + 1, 0.0);
  for (int i = 0; i < data.nrows; ++i) {
    for (int k = 0; k < data.nvars; ++k) row[k] = data.columns[k][i];
    const double value =
        tree ? eval_etnode(tree.get(), terminals.c_str(), row.data())
             : std::numeric_limits<double>::quiet_NaN();
    column[i] = record.slope * value + record.intercept;
  }
  data.columns.push_back(std::move(column));
  // nvars grows after the column is appended, so the next record sees this column as its last
  // input.
  data.nvars += 1;
}

void apply_records(dataset& data,
                   const std::vector<key_record>& records,
                   const char* functions1,
                   const char* functions2) {
  for (const key_record& record : records) {
    append_variable(data, record, functions1, functions2);
  }
}

}  // namespace gepfit
