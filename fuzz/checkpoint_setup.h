#ifndef GEPFIT_FUZZ_CHECKPOINT_SETUP_H_
#define GEPFIT_FUZZ_CHECKPOINT_SETUP_H_

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "islands/internal/multigene.h"
#include "islands/search.h"
#include "kernels/columns.h"

namespace gepfit::fuzzing {

// The data hash the checkpoint target's files carry.
constexpr std::uint64_t k_checkpoint_data_hash = 0x6765706669742d66ULL;

// A search of the checkpoint target and of its seed corpus: a tiny one, so
// that resuming it takes a moment, on data of two inputs. Variant 0 has
// constants, searches the target alone and never meets its target, so
// that it runs passes until its limit; variant 1 has no constants, meets
// its target, polishes, and searches functions of the target after.
class checkpoint_setup {
 public:
  explicit checkpoint_setup(int variant) {
    for (int i = 0; i < 24; ++i) {
      a_.push_back(0.25 * i - 2.0);
      b_.push_back(std::fmod(0.37 * i, 3.0) + 0.5);
      y_.push_back(variant == 0
                       ? a_.back() * a_.back() * b_.back() - std::sin(b_.back())
                       : a_.back() * a_.back() * b_.back() +
                             std::exp(b_.back() / 4) + 1.0);
    }
    columns_[0] = a_.data();
    columns_[1] = b_.data();
    data_ = {"ab", columns_, y_.data(), static_cast<int>(y_.size()), 2};
    settings_.genes = 2;
    settings_.head = 3;
    settings_.constants = variant == 0 ? 3 : 0;
    settings_.islands = 2;
    settings_.popsize = 6;
    settings_.max_iter = 24;
    settings_.npass = 3;
    settings_.migration_interval = 3;
    settings_.restart_after = 6;
    settings_.patience = 6;
    settings_.polish = 3;
    settings_.tune_count = 2;
    settings_.tune_steps = 3;
    settings_.seed = 11 + variant;
    if (variant == 0) {
      settings_.r2_target = 1.0;
      settings_.transforms = 0;
    } else {
      settings_.functions1 = "SQ";
    }
    layout_ = layout_for(settings_, data_.nvars);
  }
  checkpoint_setup(const checkpoint_setup&) = delete;
  checkpoint_setup& operator=(const checkpoint_setup&) = delete;

  const data_columns& data() const { return data_; }
  const search_options& settings() const { return settings_; }
  const multigene_layout& layout() const { return layout_; }

 private:
  std::vector<double> a_, b_, y_;
  const double* columns_[2] = {};
  data_columns data_;
  search_options settings_;
  multigene_layout layout_;
};

inline const checkpoint_setup& checkpoint_setup_of(int variant) {
  static const checkpoint_setup with_constants(0);
  static const checkpoint_setup without(1);
  return variant == 0 ? with_constants : without;
}

// A file name of this process's own, in memory where there is /dev/shm:
// the target writes and reads a checkpoint for every input.
inline std::string checkpoint_scratch_path() {
  const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(dir) + "/gepfit-checkpoint-fuzz-" +
         std::to_string(::getpid());
}

// A reporter that hears nothing.
class silent_reporter : public search_reporter {
 public:
  void improved(const scored_model&) override {}
  void progressed(long, const std::vector<double>&) override {}
};

}  // namespace gepfit::fuzzing

#endif  // GEPFIT_FUZZ_CHECKPOINT_SETUP_H_
