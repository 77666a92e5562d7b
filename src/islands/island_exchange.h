#ifndef GEPFIT_ISLANDS_ISLAND_EXCHANGE_H_
#define GEPFIT_ISLANDS_ISLAND_EXCHANGE_H_

#include <string>
#include <vector>

namespace gepfit {

// How the processes of one island search share their islands' news. Each
// process evolves a block of the islands; at the end of every epoch, and
// when the search saves or resumes its state, every process calls the
// exchange in the same order from the search's calling thread. The
// exchange only moves bytes, which the search writes and reads, so the
// search decides alone what the processes agree on. The plain program is
// one process and shares nothing; an MPI program supplies one exchange a
// rank.
class island_exchange {
 public:
  virtual ~island_exchange() = default;
  virtual int rank() const = 0;
  virtual int ranks() const = 0;
  // Every process's `mine`, in rank order, on every process.
  virtual std::vector<std::string> all_gather(const std::string& mine) = 0;
  // Every process's `mine`, in rank order, on rank 0; nothing elsewhere.
  virtual std::vector<std::string> gather(const std::string& mine) = 0;
  // Rank 0's `bytes` on every process.
  virtual void broadcast(std::string& bytes) = 0;
};

// The one process of a search that shares nothing.
class lone_exchange final : public island_exchange {
 public:
  int rank() const override { return 0; }
  int ranks() const override { return 1; }
  std::vector<std::string> all_gather(const std::string& mine) override {
    return {mine};
  }
  std::vector<std::string> gather(const std::string& mine) override {
    return {mine};
  }
  void broadcast(std::string&) override {}
};

// The islands process `rank` of `ranks` evolves: islands first to
// first + count - 1. The blocks of ranks 0, 1, ... lie end to end in
// island order and differ in size by one at most; with more ranks than
// islands some ranks have none.
struct island_block {
  int first = 0;
  int count = 0;
};

inline island_block island_block_of(int islands, int rank, int ranks) {
  const long first = static_cast<long>(islands) * rank / ranks;
  const long last = static_cast<long>(islands) * (rank + 1) / ranks;
  return {static_cast<int>(first), static_cast<int>(last - first)};
}

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_ISLAND_EXCHANGE_H_
