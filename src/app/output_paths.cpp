/*
 * Checks, before the run writes anything, whether the key file and the checkpoint path can be
 * written, by handing each path to check_output along with the files it must not coincide with and
 * turning the returned problem into a message on `out`. The key file is checked first and the
 * checkpoint only after it passes, so at most one message is printed. The two differ in how
 * special files are treated: the key file is checked as written_in_place, while the checkpoint
 * refuses them.
 */
#include "app/output_paths.h"

#include <cstring>
#include <string>
#include <vector>

#include "keyfile/output_check.h"

namespace gepfit {
namespace {

// The word a special file is called by.
const char* special_name(output_problem problem) {
  // Only checkpoint_usable calls this, and only for device, FIFO or socket, so the default branch
  // stands for a device.
  switch (problem) {
    case output_problem::fifo:
      return "FIFO";
    case output_problem::socket:
      return "socket";
    default:
      return "device";
  }
}

bool key_usable(const run_settings& s, std::FILE* out) {
  // An empty name fails when the key file is written.
  if (!s.has_outfile || s.outfile.empty()) return true;
  // The guarded list is indexed: 0 is the input file and 1 is the resume checkpoint when one is
  // given. check.clash holds the index of the entry the key file coincides with.
  std::vector<guarded_file> guarded = {{s.infile}};
  if (!s.resume.empty()) guarded.push_back({s.resume});
  const output_check check =
      check_output(s.outfile, special_output::written_in_place, guarded);
  const char* key = s.outfile.c_str();
  switch (check.problem) {
    case output_problem::none:
      return true;
    case output_problem::folder:
      std::fprintf(out, "Cannot write key file %s: it is a folder.\n", key);
      return false;
    case output_problem::same_file:
      // A clash of 0 names the input file; any other index can only be the resume checkpoint
      // pushed second.
      if (check.clash == 0) {
        std::fprintf(out, "The key file %s is the input file %s.\n", key,
                     s.infile.c_str());
      } else {
        std::fprintf(out,
                     "The key file %s is the checkpoint %s to resume from.\n",
                     key, s.resume.c_str());
      }
      return false;
    case output_problem::cannot_write:
    case output_problem::device:  // never: written in place
    case output_problem::fifo:
    case output_problem::socket:
      // The special-file cases share the cannot_write message, which reads the errno that
      // check_output left in check.error.
      std::fprintf(out, "Cannot write key file %s: %s.\n", key,
                   std::strerror(check.error));
      return false;
  }
  // Reached only for a problem value outside the listed enumerators, which is refused.
  return false;
}

bool checkpoint_usable(const run_settings& s, std::FILE* out) {
  if (s.checkpoint.empty()) return true;
  // Resuming from the checkpoint that the run goes on writing is the rule.
  std::vector<guarded_file> guarded = {{s.infile}};
  const bool has_key = s.has_outfile && !s.outfile.empty();
  // The key file joins at index 1 only when it has a non-empty name, so a nonzero clash below
  // means the key file.
  if (has_key) guarded.push_back({s.outfile, true});
  const output_check check =
      check_output(s.checkpoint, special_output::refused, guarded);
  const char* checkpoint = s.checkpoint.c_str();
  switch (check.problem) {
    case output_problem::none:
      return true;
    case output_problem::cannot_write:
      std::fprintf(out, "Cannot write the checkpoint %s: %s.\n", checkpoint,
                   std::strerror(check.error));
      return false;
    case output_problem::folder:
      std::fprintf(out, "Cannot write the checkpoint %s: it is a folder.\n",
                   checkpoint);
      return false;
    case output_problem::same_file:
      if (check.clash == 0) {
        std::fprintf(out, "The checkpoint %s is the input file %s.\n",
                     checkpoint, s.infile.c_str());
      } else {
        std::fprintf(out, "The checkpoint %s is the key file %s.\n", checkpoint,
                     s.outfile.c_str());
      }
      return false;
    case output_problem::device:
    case output_problem::fifo:
    case output_problem::socket:
      std::fprintf(out, "Cannot write the checkpoint %s: it is a %s.\n",
                   checkpoint, special_name(check.problem));
      return false;
  }
  return false;
}

}  // namespace

// The && short-circuits, so a failing key file leaves the checkpoint unchecked and unreported.
bool output_paths_usable(const run_settings& settings, std::FILE* out) {
  return key_usable(settings, out) && checkpoint_usable(settings, out);
}

}  // namespace gepfit
