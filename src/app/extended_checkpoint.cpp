/*
 * Ties checkpoint files to one run: the dataset's hash is computed once at construction, load
 * brings the resumed state to every process, and writer returns a callback through which only the
 * leader saves. The callback holds this, so the keeper must outlive it.
 */
#include "app/extended_checkpoint.h"

#include "app/checkpoint_file.h"
#include "app/dataset_bytes.h"

namespace gepfit {

checkpoint_keeper::checkpoint_keeper(const run_settings& settings,
                                     const dataset& data,
                                     const run_context& context,
                                     std::FILE* out)
    : settings_(settings),
      context_(context),
      out_(out),
      // Only a run that reads or writes a checkpoint needs it.
      data_hash_(settings.checkpoint.empty() && settings.resume.empty()
                     ? 0
                     : dataset_hash(data)) {}

bool checkpoint_keeper::load(std::string& state) const {
  state.clear();
  if (settings_.resume.empty()) return true;
  // A leading byte says whether the leader could read it.
  std::string shared = "0";
  // Only the leader reads the file; when it cannot, it prints why and the others just receive '0'.
  if (context_.leader() &&
      read_checkpoint(settings_.resume, data_hash_, state, out_)) {
    shared = "1" + state;
  }
  // Without a shared run there is no broadcast, and the leader's own result stands.
  if (context_.shared()) context_.exchange->broadcast(shared);
  if (shared[0] != '1') return false;
  state = shared.substr(1);
  return true;
}

std::function<void(const std::string&)> checkpoint_keeper::writer() {
  if (settings_.checkpoint.empty()) return nullptr;
  return [this](const std::string& state) {
    if (!context_.leader()) return;
    std::string why;
    if (write_checkpoint(settings_.checkpoint, data_hash_, state, why)) return;
    // Said once; the run goes on.
    if (!failed_) {
      std::fprintf(out_, "Cannot write the checkpoint %s: %s.\n",
                   settings_.checkpoint.c_str(), why.c_str());
      std::fflush(out_);
    }
    failed_ = true;
  };
}

}  // namespace gepfit
