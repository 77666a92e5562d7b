#ifndef GEPFIT_APP_CHECKPOINT_FILE_H_
#define GEPFIT_APP_CHECKPOINT_FILE_H_

#include <cstdint>
#include <cstdio>
#include <string>

namespace gepfit {

// A checkpoint file holds the island search's state at a migration point:
// a magic word, the format's version, the hash of the data it was made of,
// the state, and a checksum of all that. The state begins with the search
// settings it was made with, which the search checks.
//
// Writes one as write_output does: through any links, into a temporary
// file beside the file they lead to, synced, then renamed over it, so
// that a run stopped at any moment leaves the last checkpoint whole; a
// folder, device or FIFO is never written. False, with the reason in
// `why`, when it cannot.
bool write_checkpoint(const std::string& path,
                      std::uint64_t data_hash,
                      const std::string& state,
                      std::string& why);

// Reads the state of the checkpoint at `path` into `state`; false, after
// printing why on `out`, for a file that cannot be read, is no regular
// file (a folder, device or FIFO is never opened for reading), is too
// large for this machine's memory, is no checkpoint, is of another format
// version, is damaged, or was made of other data. Never reads more than
// the file held when it was opened.
bool read_checkpoint(const std::string& path,
                     std::uint64_t data_hash,
                     std::string& state,
                     std::FILE* out);

}  // namespace gepfit

#endif  // GEPFIT_APP_CHECKPOINT_FILE_H_
