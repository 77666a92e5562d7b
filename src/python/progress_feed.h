#ifndef GEPFIT_PYTHON_PROGRESS_FEED_H_
#define GEPFIT_PYTHON_PROGRESS_FEED_H_

#include <mutex>
#include <string>
#include <vector>

namespace gepfit {

// What a running search has told so far, written by the search's thread
// and taken by the Python thread, which prints it.
struct progress_news {
  std::vector<std::string> lines;  // improvements, in order
  long generation = 0;
  double best = 0.0;
  std::vector<double> islands;  // each island's best; empty for classic
  bool moved = false;           // generation or best changed since taken
};

class progress_feed {
 public:
  void add_line(std::string line) {
    const std::lock_guard<std::mutex> lock(mutex_);
    news_.lines.push_back(std::move(line));
  }

  void set_state(long generation, double best, std::vector<double> islands) {
    const std::lock_guard<std::mutex> lock(mutex_);
    news_.generation = generation;
    news_.best = best;
    news_.islands = std::move(islands);
    news_.moved = true;
  }

  // The news since the last take; the state stays for the next.
  progress_news take() {
    const std::lock_guard<std::mutex> lock(mutex_);
    progress_news news = news_;
    news_.lines.clear();
    news_.moved = false;
    return news;
  }

 private:
  std::mutex mutex_;
  progress_news news_;
};

}  // namespace gepfit

#endif  // GEPFIT_PYTHON_PROGRESS_FEED_H_
