#ifndef GEPFIT_ISLANDS_INTERNAL_SEARCH_RUN_H_
#define GEPFIT_ISLANDS_INTERNAL_SEARCH_RUN_H_

#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "islands/internal/constant_tuning.h"
#include "islands/internal/epoch_news.h"
#include "islands/internal/island.h"
#include "islands/internal/multigene_eval.h"
#include "islands/internal/power_seed.h"
#include "islands/internal/row_batch.h"
#include "islands/internal/tuning_sample.h"
#include "islands/island_exchange.h"
#include "islands/search.h"
#include "kernels/least_squares.h"

namespace gepfit {

// What one thread works with: its evaluator, which ranks on the fast path
// (on the batch of rows when there is one) and scores exactly on every row,
// and its constant tuner of the sample.
struct thread_tools {
  thread_tools(const multigene_layout& layout,
               const data_columns& data,
               const combination_target& target,
               const row_batch& batch,
               const tuning_sample& sample)
      : evaluator(layout, data, target, math_path::fast, &batch),
        tuner(layout, sample) {}

  multigene_evaluator evaluator;
  constant_tuner tuner;
};

// One run of the extended search on one process: its block of the islands,
// and what every process keeps alike from the news they share at each
// epoch's end: the best model so far, the migrants and the best
// chromosome, which a new pass hands to the first island.
class search_run {
 public:
  // How the models the run hands out are scored on large data, where the
  // islands rank on a batch of rows: on every row by the exact path, or,
  // for a caller that scores again what it keeps (a search of a function
  // of the target, whose models are lifted to the target), on the batch.
  enum class scoring { exact, on_batch };

  // `links` must outlive the run.
  search_run(const search_options& s,
             const search_links& links,
             const data_columns& data,
             search_reporter& report,
             scoring models = scoring::exact);
  search_run(const search_run&) = delete;
  search_run& operator=(const search_run&) = delete;

  // The search's result, its front gathered on rank 0 but the final
  // model not yet chosen from it: result.best is the last improvement.
  search_result run();

 private:
  enum class pass_end { limit, stagnated, target, interrupted, time_limit };

  pass_end run_pass(int pass);
  // Restarts this process's islands marked in `restart` (the first of a
  // later pass receives the champion), hands each the migrant waiting for
  // it, then evolves each for `epoch` generations and tunes its front's
  // constants, the islands side by side on the threads; then shares the
  // news. Returns the generations that every island of every process ran:
  // fewer than `epoch` after a stop.
  long evolve_islands(int pass, long epoch, const std::vector<char>& restart);
  // Island k's share of evolve_islands, on the calling thread; returns the
  // generations it ran.
  long evolve_island(int k,
                     int pass,
                     long epoch,
                     bool restart,
                     const std::atomic<bool>& failed);
  // Reports the improvements of every process's islands in generation
  // order, island by island on a tie, that beat the best so far, and keeps
  // the champion.
  void gather();
  // Each island's best is to go to the next island, round the ring, at
  // the start of the next epoch (after a restart, so that it stays).
  void migrate();
  // Scores this process's islands' candidates for the front on every row,
  // exactly, or with `on_batch` as the search ranks on the batch.
  void rescore_records(bool on_batch);
  // Shares the islands' news of the epoch with the other processes.
  void share_news(const std::vector<long>& ran);
  // The state at a migration point, to rank 0's checkpoint; and back.
  void save_state(int pass, long pass_start, const std::vector<char>& restart);
  void load_state();
  // The front of every process's islands, on rank 0; empty elsewhere.
  std::vector<scored_model> front();
  island& local(int k) { return islands_[k - own_islands_.first]; }
  bool reached() const;
  bool stop_requested() const;
  bool out_of_time() const;
  // Whether a search that met the target goes on until its time limit: on
  // noise-free data an approximation may pass the target while the law,
  // exact to rounding, is still to be found; with a time limit the search
  // uses the time, restarts and all, unless its best is exact already.
  bool polishing_to_time() const;
  // Whether the polishing after the target is done.
  bool polished() const;
  std::vector<double> island_bests() const;
  long mean_generation() const;

  const search_options& settings_;
  const search_links& links_;
  search_reporter& report_;
  const data_columns& data_;
  const scoring scoring_;
  lone_exchange alone_;
  island_exchange& exchange_;
  const island_block own_islands_;  // this process's islands
  const multigene_layout layout_;
  const std::size_t stride_;  // coefficients per chromosome
  const combination_target target_;
  row_batch batch_;  // the rows the islands rank on, for large data
  const tuning_sample sample_;
  const int threads_;
  const int rows_;
  const std::chrono::steady_clock::time_point deadline_;
  std::vector<std::unique_ptr<thread_tools>> tools_;
  std::vector<island> islands_;  // this process's block
  search_result result_;
  double best_key_ = std::numeric_limits<double>::infinity();
  genome_pool champion_;
  multigene_score champion_score_;
  std::vector<double> champion_coefficients_;
  bool have_champion_ = false;
  // The migrants on their way: island k's best, for island k + 1.
  genome_pool migrants_;
  std::vector<multigene_score> migrant_scores_;
  std::vector<double> migrant_coefficients_;
  bool have_migrants_ = false;
  // The product of powers the data suggest, which the first islands take
  // whenever they start afresh.
  power_seed seed_;
  long generation_ = 0;
  long polish_until_ = -1;  // set once the target is met
  epoch_news last_news_;    // every island's, at the last epoch's end
  // Where a resumed search goes on: its pass, the pass's start and the
  // islands to restart; -1: afresh.
  int resume_pass_ = -1;
  long resume_pass_start_ = 0;
  std::vector<char> resume_restart_;
  // The generation each island has reached, for the reporter's ticks.
  std::unique_ptr<std::atomic<long>[]> reached_;
};

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_SEARCH_RUN_H_
