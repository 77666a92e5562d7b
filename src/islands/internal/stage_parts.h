#ifndef GEPFIT_ISLANDS_INTERNAL_STAGE_PARTS_H_
#define GEPFIT_ISLANDS_INTERNAL_STAGE_PARTS_H_

#include <cstdint>
#include <vector>

#include "islands/search.h"

// The small parts of the staged search (staged_search.h): the search of
// the target, then of functions of it, one stage after the other.
namespace gepfit {

// What a search of a transformed target tells: only the ticks, its
// generations counted after those already run. Its models are of another
// target; the caller hears of them as models of its own.
class tick_reporter : public search_reporter {
 public:
  tick_reporter(search_reporter& to, long offset) : to_(to), offset_(offset) {}
  void improved(const scored_model&) override {}
  void progressed(long, const std::vector<double>&) override {}
  void tick(long generation) noexcept override {
    to_.tick(offset_ + generation);
  }

 private:
  search_reporter& to_;
  long offset_;
};

// Whether `m` is a model that leaves no more than rounding (k_tie_floor).
bool exact(const scored_model& m);

// Whether `m` is a model that beats the R-square `target`.
bool meets(const scored_model& m, double target);

// Keeps `m` as the most accurate model of its size.
void keep_by_size(std::vector<scored_model>& by_size, scored_model m);

// Whether a transformed target can be searched: finite, and not the same
// on every row (y a constant times m(x), or out of range once squared).
bool fit_for_search(const std::vector<double>& z);

// A seed for the search of transform j, apart from the target's own.
int seed_for(int seed, int j);

// The share of a run's generations and clock time that its first round of
// searches takes (staged_run.h), split equally among them.
constexpr double k_first_round_share = 0.25;

// Of `left` (generations or nanoseconds the run has still to run; `whole`
// at its start), what stage s of a run of `functions` functions of the
// target gets: in the first round (s <= functions) an equal part of
// k_first_round_share of the whole; then the target's search half of what
// is left, and each function's search an equal share of what is then left.
std::int64_t stage_share(int s,
                         int functions,
                         std::int64_t left,
                         std::int64_t whole);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_STAGE_PARTS_H_
