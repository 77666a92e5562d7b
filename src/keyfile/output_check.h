#ifndef GEPFIT_KEYFILE_OUTPUT_CHECK_H_
#define GEPFIT_KEYFILE_OUTPUT_CHECK_H_

#include <cstddef>
#include <string>
#include <vector>

#include "keyfile/output_file.h"

namespace gepfit {

// A file that an output must not be: one the run reads, or another file
// it writes, which may not be there yet.
struct guarded_file {
  std::string path;
  bool written = false;  // an output: compared by where it will be too
};

// Why an output's path cannot take the file, in the order they are looked
// for.
enum class output_problem {
  none,
  cannot_write,  // the path or its folder is missing, closed or unusable
  folder,        // it is a folder
  same_file,     // it is one of the guarded files
  device,        // a device, FIFO or socket, which this output refuses
  fifo,
  socket,
};

struct output_check {
  output_problem problem = output_problem::none;
  int error = 0;          // errno, for cannot_write
  std::size_t clash = 0;  // the guarded file it is, for same_file
};

// Checks, before any work starts, that write_output can make the file at
// `path`: the path leads (through any links) to no folder and to none of
// `guarded` (the same device and inode, or, when neither is there yet,
// the same place); a device, FIFO or socket there is accepted only when
// `special` writes it in place; and the folder that will hold the file
// exists and lets us add one. Returns the first problem found.
output_check check_output(const std::string& path,
                          special_output special,
                          const std::vector<guarded_file>& guarded);

}  // namespace gepfit

#endif  // GEPFIT_KEYFILE_OUTPUT_CHECK_H_
