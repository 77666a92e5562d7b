#ifndef GEPFIT_APP_LOADER_H_
#define GEPFIT_APP_LOADER_H_

#include <cstdio>
#include <optional>
#include <string>

#include "app/run_settings.h"
#include "data/dataset.h"
#include "data/read_status.h"

namespace gepfit {

// Reads settings.infile (has_infile must be set) into a dataset: detects a
// header, settles the number of input variables (asking y/n on `out`,
// answered from `answers_in`, when the file has more than max_vars input
// columns), reads up to max_rows observations, then prints the reading
// report and the echo of the first rows on `out`. The file is read once
// from start to end, so it may be a pipe. Returns nothing after printing
// the message of a failure: a file that cannot be opened or read, an empty
// file, a first line without a field, a header that check_header refuses
// (a control byte in a name, two inputs of one name), or the answer no. A
// line short of a row ends the observations silently, and a field that is
// no number reads as what strtod makes of it; for the extended search
// (settings.extended) each is a failure instead, as is an empty field, and
// only blank lines may follow the last row. The echo names inputs past z
// as the run's formulas do: the classic search by their terminal symbols,
// the extended search x27, x28, ...
std::optional<dataset> load_dataset(const run_settings& settings,
                                    std::FILE* answers_in,
                                    std::FILE* out);

// Prints gepfit's message for a failed reading of the data file `path`.
void print_read_failure(const read_status& status,
                        const std::string& path,
                        std::FILE* out);

}  // namespace gepfit

#endif  // GEPFIT_APP_LOADER_H_
