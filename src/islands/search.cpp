#include "islands/search.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "islands/internal/constant_tuning.h"
#include "islands/internal/island.h"
#include "islands/internal/multigene_eval.h"
#include "islands/internal/pareto_front.h"
#include "islands/internal/row_batch.h"
#include "islands/internal/tuning_sample.h"
#include "kernels/linear_combination.h"
#include "kernels/thread_team.h"

namespace gepfit {
namespace {

double key_of(const scored_model& m, double parsimony) {
  return m.model.coefficients.empty()
             ? std::numeric_limits<double>::infinity()
             : selection_key(m.error, m.size, parsimony);
}

// Whether `m`, of a smaller key, is also another model to show than `kept`:
// smaller, or of a higher R-square to the 15 decimals that tell R-squares
// apart at all near 1. One of the same size and R-square is no news.
bool shows_better(const scored_model& m, const scored_model& kept) {
  if (kept.model.coefficients.empty() || m.size < kept.size) return true;
  return std::round(m.model.rsquare * 1e15) >
         std::round(kept.model.rsquare * 1e15);
}

multigene_layout layout_for(const search_options& s, int nvars) {
  multigene_layout layout;
  layout.genes = s.genes;
  layout.head = s.head;
  layout.constants = s.constants;
  layout.nvars = nvars;
  layout.functions1 = s.functions1;
  layout.functions2 = s.functions2;
  return layout;
}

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

// One run of the extended search: the islands, the best model so far, and
// the best chromosome, which a new pass hands to its first island.
class search_run {
 public:
  search_run(const search_options& s,
             const data_columns& data,
             search_reporter& report);
  search_run(const search_run&) = delete;
  search_run& operator=(const search_run&) = delete;

  search_result run();

 private:
  enum class pass_end { limit, stagnated, target, interrupted };

  pass_end run_pass(int pass);
  // Restarts the islands marked in `restart` (the first of a later pass
  // receives the champion), hands each the migrant waiting for it, then
  // evolves each for `epoch` generations and tunes its front's constants,
  // the islands side by side on the threads. Returns the generations that
  // every island ran: fewer than `epoch` after a stop.
  long evolve_islands(int pass, long epoch, const std::vector<char>& restart);
  // Island k's share of evolve_islands, on the calling thread; returns the
  // generations it ran.
  long evolve_island(int k,
                     int pass,
                     long epoch,
                     bool restart,
                     const std::atomic<bool>& failed);
  // Reports the islands' improvements in generation order, island by
  // island on a tie, that beat the best so far, and keeps the champion.
  void gather();
  // Each island's best is to go to the next island, round the ring, at
  // the start of the next epoch (after a restart, so that it stays).
  void migrate();
  // Scores the islands' candidates for the front on every row, exactly.
  void settle_sizes();
  bool reached() const;
  bool stop_requested() const;
  std::vector<double> island_bests() const;
  long mean_generation() const;

  const search_options& s_;
  search_reporter& report_;
  const multigene_layout layout_;
  const std::size_t stride_;  // coefficients per chromosome
  const combination_target target_;
  row_batch batch_;  // the rows the islands rank on, for large data
  const tuning_sample sample_;
  const int team_;
  std::vector<std::unique_ptr<thread_tools>> tools_;
  std::vector<island> islands_;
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
  long generation_ = 0;
  long polish_until_ = -1;  // set once the target is met
  // The generation each island has reached, for the reporter's ticks.
  std::unique_ptr<std::atomic<long>[]> reached_;
};

search_run::search_run(const search_options& s,
                       const data_columns& data,
                       search_reporter& report)
    : s_(s),
      report_(report),
      layout_(layout_for(s, data.nvars)),
      stride_(static_cast<std::size_t>(s.genes) + 1),
      target_(make_combination_target(data.target, data.nrows)),
      batch_(data, s.seed),
      sample_(data, island_random::for_island(s.seed, k_max_islands)),
      team_(thread_team_size(s.threads, s.islands)),
      champion_(layout_, 1),
      champion_coefficients_(stride_),
      migrants_(layout_, s.islands),
      migrant_scores_(static_cast<std::size_t>(s.islands)),
      migrant_coefficients_(static_cast<std::size_t>(s.islands) * stride_),
      reached_(std::make_unique<std::atomic<long>[]>(
          static_cast<std::size_t>(s.islands))) {
  for (int t = 0; t < team_; ++t) {
    tools_.push_back(std::make_unique<thread_tools>(layout_, data, target_,
                                                    batch_, sample_));
  }
  islands_.reserve(static_cast<std::size_t>(s.islands));
  for (int k = 0; k < s.islands; ++k) {
    islands_.emplace_back(s, layout_, island_random::for_island(s.seed, k));
  }
}

bool search_run::reached() const {
  return !result_.best.model.coefficients.empty() &&
         result_.best.model.rsquare > s_.r2_target;
}

long search_run::mean_generation() const {
  long sum = 0;
  for (std::size_t k = 0; k < islands_.size(); ++k) {
    sum += reached_[k].load(std::memory_order_relaxed);
  }
  return sum / static_cast<long>(islands_.size());
}

bool search_run::stop_requested() const { return s_.stop.stopped(); }

std::vector<double> search_run::island_bests() const {
  std::vector<double> bests;
  for (const island& isle : islands_) {
    bests.push_back(isle.score(isle.best()).rsquare);
  }
  return bests;
}

void search_run::gather() {
  std::vector<scored_model> found;
  for (island& isle : islands_) {
    for (scored_model& m : isle.take_improvements())
      found.push_back(std::move(m));
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const scored_model& a, const scored_model& b) {
                     return a.generation < b.generation;
                   });
  for (scored_model& m : found) {
    const double key = key_of(m, s_.parsimony);
    if (!(key < best_key_)) continue;
    // Once a model meets the target, a smaller one that does not is no
    // improvement, however its size weighs.
    if (reached() && !(m.model.rsquare > s_.r2_target)) continue;
    if (!shows_better(m, result_.best)) continue;
    best_key_ = key;
    result_.best = std::move(m);
    report_.improved(result_.best);
    if (result_.target_generation < 0 && reached()) {
      result_.target_generation = result_.best.generation;
    }
  }
  for (const island& isle : islands_) {
    const int b = isle.best();
    if (have_champion_ && !(isle.score(b).key < champion_score_.key)) continue;
    champion_.copy_from(isle.chromosomes(), b, 0);
    champion_score_ = isle.score(b);
    std::copy_n(isle.coefficients(b), stride_, champion_coefficients_.data());
    have_champion_ = true;
  }
}

void search_run::migrate() {
  const int n = static_cast<int>(islands_.size());
  if (n < 2) return;
  for (int k = 0; k < n; ++k) {
    const island& isle = islands_[k];
    const int b = isle.best();
    migrants_.copy_from(isle.chromosomes(), b, k);
    migrant_scores_[k] = isle.score(b);
    std::copy_n(isle.coefficients(b), stride_,
                migrant_coefficients_.data() + k * stride_);
  }
  have_migrants_ = true;
}

long search_run::evolve_island(int k,
                               int pass,
                               long epoch,
                               bool restart,
                               const std::atomic<bool>& failed) {
  const long start = generation_;
  const int n = static_cast<int>(islands_.size());
  thread_tools& tools = *tools_[omp_get_thread_num()];
  island& isle = islands_[k];
  if (s_.epoch_hook) s_.epoch_hook(k, start);
  if (restart) {
    isle.restart(tools.evaluator, start);
    if (pass > 0 && k == 0 && have_champion_) {
      isle.receive(champion_, 0, champion_score_,
                   champion_coefficients_.data());
    }
  }
  if (have_migrants_) {
    const int from = (k + n - 1) % n;
    isle.receive(migrants_, from, migrant_scores_[from],
                 migrant_coefficients_.data() + from * stride_);
  }
  long ran = 0;
  while (ran < epoch && !stop_requested() &&
         !failed.load(std::memory_order_relaxed)) {
    isle.step(tools.evaluator, start + ran + 1);
    ++ran;
    reached_[k].store(start + ran, std::memory_order_relaxed);
    // Thread 0 is the caller's own thread, which alone may report.
    if (omp_get_thread_num() == 0) report_.tick(mean_generation());
  }
  const bool tune = s_.constants > 0 && s_.tune_steps > 0 && epoch > 0;
  if (tune && ran == epoch && !s_.stop.hurried()) {
    isle.tune_front(tools.evaluator, tools.tuner, s_.tune_steps, s_.tune_count,
                    start + epoch);
  }
  isle.finish_epoch(tools.evaluator);
  return ran;
}

long search_run::evolve_islands(int pass,
                                long epoch,
                                const std::vector<char>& restart) {
  const int n = static_cast<int>(islands_.size());
  std::vector<long> ran(static_cast<std::size_t>(n), 0);
  // No exception may leave the parallel region: each island's is kept,
  // the others are told to stop, and the first island's is thrown after.
  std::vector<std::exception_ptr> errors(static_cast<std::size_t>(n));
  std::atomic<bool> failed{false};
  // Large data: the islands rank on rows drawn anew for each epoch.
  batch_.draw(generation_);
  // An island's work depends on nothing but the island (the tools'
  // memory is scratch), so any thread may take any island.
#pragma omp parallel for schedule(dynamic, 1) num_threads(team_)
  for (int k = 0; k < n; ++k) {
    try {
      ran[k] = evolve_island(k, pass, epoch, restart[k] != 0, failed);
    } catch (...) {
      errors[k] = std::current_exception();
      failed.store(true, std::memory_order_relaxed);
    }
  }
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
  have_migrants_ = false;
  return *std::min_element(ran.begin(), ran.end());
}

search_run::pass_end search_run::run_pass(int pass) {
  std::vector<char> restart(islands_.size(), 1);
  const long pass_start = generation_;
  // The first epoch only starts the islands.
  for (long epoch = 0;; epoch = s_.migration_interval) {
    const long done = generation_ - pass_start;
    if (s_.max_iter >= 0) epoch = std::min(epoch, s_.max_iter - done);
    generation_ += evolve_islands(pass, epoch, restart);
    std::fill(restart.begin(), restart.end(), 0);
    gather();
    report_.progressed(generation_, island_bests());
    if (reached()) {
      if (polish_until_ < 0) polish_until_ = generation_ + s_.polish;
      if (generation_ >= polish_until_) return pass_end::target;
    }
    if (stop_requested()) return pass_end::interrupted;
    if (s_.max_iter >= 0 && generation_ - pass_start >= s_.max_iter) {
      return reached() ? pass_end::target : pass_end::limit;
    }
    // A pass that has not improved the best for a while ends.
    if (s_.patience > 0 && !reached() &&
        generation_ - std::max(result_.best.generation, pass_start) >=
            s_.patience) {
      return pass_end::stagnated;
    }
    migrate();
    for (std::size_t k = 0; k < islands_.size(); ++k) {
      restart[k] = islands_[k].stagnation(generation_) >= s_.restart_after;
    }
  }
}

void search_run::settle_sizes() {
  const int n = static_cast<int>(islands_.size());
  std::vector<std::exception_ptr> errors(static_cast<std::size_t>(n));
#pragma omp parallel for schedule(dynamic, 1) num_threads(team_)
  for (int k = 0; k < n; ++k) {
    try {
      islands_[k].settle_sizes(tools_[omp_get_thread_num()]->evaluator);
    } catch (...) {
      errors[k] = std::current_exception();
    }
  }
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
}

search_result search_run::run() {
  result_.end = search_end::generation_limit;
  for (int pass = 0; pass < s_.npass; ++pass) {
    const pass_end end = run_pass(pass);
    if (end == pass_end::target) {
      result_.end = search_end::target_reached;
      break;
    }
    if (end == pass_end::interrupted) {
      result_.end = search_end::interrupted;
      break;
    }
    // The last pass decides how a search without the target ended.
    result_.end = end == pass_end::stagnated ? search_end::stagnated
                                             : search_end::generation_limit;
  }
  result_.generations = generation_;
  settle_sizes();
  std::vector<const std::vector<scored_model>*> by_size;
  for (const island& isle : islands_) by_size.push_back(&isle.by_size());
  result_.front = pareto_front(by_size, result_.best);
  return std::move(result_);
}

}  // namespace

search_result run_search(const search_options& s,
                         const data_columns& data,
                         search_reporter& report) {
  std::string why;
  if (!s.validate(&why)) {
    throw std::invalid_argument("extended search: " + why);
  }
  if (data.nvars < 1 || data.nrows < 1) {
    throw std::invalid_argument("extended search: no input or no row");
  }
  search_run search(s, data, report);
  return search.run();
}

}  // namespace gepfit
