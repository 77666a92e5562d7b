#ifndef GEPFIT_GEPKEY_COLUMN_UNITS_H_
#define GEPFIT_GEPKEY_COLUMN_UNITS_H_

#include <cstdio>
#include <string>
#include <vector>

#include "gepkey/key_model.h"
#include "gepkey/model_data.h"

namespace gepfit {

// A data file's header with each field's unit, `r[km]`, taken off its name.
struct named_units {
  std::vector<std::string> names;
  std::vector<std::string> units;  // "" where a field gives none
};

named_units split_units(const std::vector<std::string>& header);

// Whether column j of the file may be read as the model's column k (0 the
// target, k the k-th input): true unless both give a unit and the units
// differ, in dimension or in scale; says why on `err` when not.
bool unit_agrees(const std::string& path,
                 const named_units& header,
                 int j,
                 const model_columns& columns,
                 int k,
                 std::FILE* err);

// A unit as the header wrote it, and as LaTeX sets it: \mathrm{F/m}.
std::string unit_as_written(const std::string& unit);
std::string latex_unit(const std::string& unit);

// "F [N]; q1 [C], r [m]": the units of the key file's target and inputs,
// each unit through `unit` (LaTeX's \mathrm{}); "" when it has none.
std::string units_line(const key_model& model,
                       std::string (*unit)(const std::string&));

}  // namespace gepfit

#endif  // GEPFIT_GEPKEY_COLUMN_UNITS_H_
