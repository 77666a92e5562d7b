#ifndef GEPFIT_APP_OUTPUT_PATHS_H_
#define GEPFIT_APP_OUTPUT_PATHS_H_

#include <cstdio>

#include "app/run_settings.h"

namespace gepfit {

// Checks, before any data is read, that the files the run will write can
// be written: the key file (written in place when it is a device or FIFO)
// and the checkpoint (never a device or FIFO). Neither may be a folder,
// the data file or the other one through whatever path or link, nor lie
// in a folder that is missing or does not let us add a file; the key file
// may not be the checkpoint to resume from either, which the checkpoint
// itself may. Reports the first problem on `out` and returns false.
bool output_paths_usable(const run_settings& settings, std::FILE* out);

}  // namespace gepfit

#endif  // GEPFIT_APP_OUTPUT_PATHS_H_
