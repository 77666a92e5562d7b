#ifndef GEPFIT_ISLANDS_INTERNAL_STAGED_RUN_H_
#define GEPFIT_ISLANDS_INTERNAL_STAGED_RUN_H_

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "islands/internal/held_out.h"
#include "islands/internal/staged_state.h"
#include "islands/island_exchange.h"
#include "islands/search.h"

namespace gepfit {

// The run's searches one after the other, with what they found so far;
// the state it saves between and within them holds all of that.
//
// With functions of the target to search, the run goes in two rounds over
// its groups (the target, then each function): a first round of short
// searches, k_first_round_share of the run's generations and clock shared
// equally, which finds the many laws that a search of the right function
// finds at once; then the searches as long as they were before that round:
// the target's with half of what is left, each function's with an equal
// share of the rest. Stage s is the search of group s % (functions + 1) in
// round s / (functions + 1). Without functions the target's search is
// the run's one stage.
class staged_search {
 public:
  staged_search(const search_options& s,
                const search_links& links,
                const run_rows& rows,
                search_reporter& report);

  search_result run();

  // Improvements of the target's own searches, told when they beat the
  // run's best; their generations counted after those already run.
  class offering_reporter;

 private:
  using clock_type = std::chrono::steady_clock;

  int count() const { return static_cast<int>(functions_.size()); }
  int stages() const { return 2 * (count() + 1); }
  int group_of(int stage) const { return stage % (count() + 1); }
  std::uint8_t function_of(int stage) const;
  std::int64_t elapsed() const;
  // The time the run has left by rank 0's clock, alike on every process,
  // so that all take the same way; meaningless without a time limit.
  std::int64_t time_left();
  // Takes back what the run had found by a saved state.
  void resume(staged_state& state);
  // Without functions of the target: its search alone.
  search_result search_alone(const staged_state& from);
  // The options of stage s (its seed and its share of the generations
  // and the clock) and when its time ends; false when nothing is left.
  bool budget(int s,
              const staged_state& from,
              search_options& of_stage,
              std::int64_t& stage_end);
  // Stage s; false when the run ends with it.
  bool run_stage(int s, const staged_state& from);
  // The models that the search of function j found, lifted to the
  // target: its best offered, every one kept by size.
  void lift_models(int j,
                   search_result& found,
                   const data_columns& of_z,
                   const search_options& of_stage);
  void offer(const scored_model& m);
  search_result finish();
  // The front with its lifted members, which were weighed on a batch of
  // rows, scored again on every row.
  std::vector<scored_model> refit_lifted();
  // The final model settled on rank 0 (settle_final_model), and its
  // outcome shared with every process, so that all end alike.
  search_result settle(search_result result);
  // The state with the run's results so far, at `stage`.
  staged_state snapshot(int stage, std::int64_t stage_end) const;
  void save(const staged_state& state) const;
  // The links of the search of `stage`, going on from `running` (empty:
  // afresh): the run's own, with a checkpoint writer that carries the
  // stage's state around that search's own.
  search_links links_for(int stage,
                         std::int64_t stage_end,
                         const std::string& running);

  const search_options& settings_;
  const search_links& links_;
  const run_rows& rows_;
  const data_columns& data_;  // the rows searched
  search_reporter& report_;
  lone_exchange alone_;
  island_exchange& exchange_;
  const bool keeps_front_;  // the front is rank 0's alone, as a search's
  const std::vector<target_function> functions_;
  clock_type::time_point start_;
  search_result result_;
  std::vector<scored_model> by_size_;
  double best_key_;
  bool out_of_time_ = false;
  long generations_ = 0;
};

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_STAGED_RUN_H_
