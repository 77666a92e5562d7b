#ifndef GEPFIT_APP_EXTENDED_CHECKPOINT_H_
#define GEPFIT_APP_EXTENDED_CHECKPOINT_H_

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "app/run_context.h"
#include "app/run_settings.h"
#include "data/dataset.h"

namespace gepfit {

// The checkpoints of one run of the island search (--checkpoint) and the
// one it goes on from (--resume). The leader reads and writes the files;
// a checkpoint that cannot be written is said and the run goes on, but
// then it does not end as a success.
class checkpoint_keeper {
 public:
  checkpoint_keeper(const run_settings& settings,
                    const dataset& data,
                    const run_context& context,
                    std::FILE* out);

  // The leader reads --resume's state and hands it to every process;
  // false on every process, said by the leader, when it cannot. Empty
  // without --resume.
  bool load(std::string& state) const;
  // The search's checkpoint callback; null without --checkpoint.
  std::function<void(const std::string&)> writer();
  // Whether a checkpoint could not be written.
  bool failed() const { return failed_; }

 private:
  const run_settings& settings_;
  const run_context& context_;
  std::FILE* out_;
  std::uint64_t data_hash_;
  bool failed_ = false;
};

}  // namespace gepfit

#endif  // GEPFIT_APP_EXTENDED_CHECKPOINT_H_
