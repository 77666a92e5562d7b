#ifndef GEPFIT_APP_UNIT_HEADER_H_
#define GEPFIT_APP_UNIT_HEADER_H_

#include <cstdio>
#include <string>

#include "data/dataset.h"

namespace gepfit {

// Reads the units a header gives its columns, `F[N] q1[C] r[m]`, for the
// extended search: the names lose their brackets and data.units holds the
// units as written. A header without brackets is left as it is. False,
// with one line on `out` naming the column, when a unit is unknown, not a
// physical one (°C), missing on some columns, or its brackets are amiss,
// or when two inputs share a name once their units are gone.
bool read_units(dataset& data, const std::string& path, std::FILE* out);

}  // namespace gepfit

#endif  // GEPFIT_APP_UNIT_HEADER_H_
