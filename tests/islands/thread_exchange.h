#ifndef GEPFIT_TESTS_ISLANDS_THREAD_EXCHANGE_H_
#define GEPFIT_TESTS_ISLANDS_THREAD_EXCHANGE_H_

// Several "processes" of one island search in one test program: each rank
// a thread, the exchange a shared table and a barrier, so that the search's
// sharing is tested without MPI.

#include <barrier>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "islands/island_exchange.h"

namespace gepfit::testing {

class thread_exchange_group {
 public:
  explicit thread_exchange_group(int ranks)
      : slots_(static_cast<std::size_t>(ranks)), sync_(ranks) {
    for (int r = 0; r < ranks; ++r) members_.emplace_back(*this, r);
  }

  // Runs `body(rank, exchange)` on one thread a rank and waits for all.
  void run(const std::function<void(int, island_exchange&)>& body) {
    std::vector<std::thread> threads;
    for (member& m : members_) {
      threads.emplace_back([&body, &m] { body(m.rank(), m); });
    }
    for (std::thread& t : threads) t.join();
  }

 private:
  class member final : public island_exchange {
   public:
    member(thread_exchange_group& group, int rank)
        : group_(group), rank_(rank) {}
    int rank() const override { return rank_; }
    int ranks() const override {
      return static_cast<int>(group_.slots_.size());
    }
    std::vector<std::string> all_gather(const std::string& mine) override {
      group_.slots_[rank_] = mine;
      group_.sync_.arrive_and_wait();
      std::vector<std::string> all = group_.slots_;
      group_.sync_.arrive_and_wait();  // nobody writes before all have read
      return all;
    }
    std::vector<std::string> gather(const std::string& mine) override {
      std::vector<std::string> all = all_gather(mine);
      if (rank_ != 0) all.clear();
      return all;
    }
    void broadcast(std::string& bytes) override {
      if (rank_ == 0) group_.slots_[0] = bytes;
      group_.sync_.arrive_and_wait();
      bytes = group_.slots_[0];
      group_.sync_.arrive_and_wait();
    }

   private:
    thread_exchange_group& group_;
    int rank_;
  };

  std::vector<std::string> slots_;
  std::barrier<> sync_;
  std::vector<member> members_;
};

}  // namespace gepfit::testing

#endif  // GEPFIT_TESTS_ISLANDS_THREAD_EXCHANGE_H_
