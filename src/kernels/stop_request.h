#ifndef GEPFIT_KERNELS_STOP_REQUEST_H_
#define GEPFIT_KERNELS_STOP_REQUEST_H_

#include <atomic>

namespace gepfit {

// How the caller of a search asks it to end early, from any thread or a
// signal handler. `stop` ends the search at its next check with the best
// it has so far; `hurry` also skips what it would still do before it
// returns (polishing, tuning). Either may be null: never asked.
struct stop_request {
  const std::atomic<bool>* stop = nullptr;
  const std::atomic<bool>* hurry = nullptr;

  bool stopped() const {
    return stop != nullptr && stop->load(std::memory_order_relaxed);
  }
  bool hurried() const {
    return hurry != nullptr && hurry->load(std::memory_order_relaxed);
  }
};

}  // namespace gepfit

#endif  // GEPFIT_KERNELS_STOP_REQUEST_H_
