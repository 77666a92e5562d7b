#include "evolve/extended_search.h"

#include <gsl/gsl_errno.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <limits>
#include <memory>

#include "evolve/interrupt.h"
#include "evolve/island.h"
#include "evolve/linear_combination.h"
#include "evolve/multigene_eval.h"
#include "evolve/thread_team.h"

namespace gepfit {
namespace {

constexpr std::size_t k_front_size = 10;

// The seed of island k's stream: the run's seed and k, mixed (SplitMix64's
// finaliser) so that neighbouring seeds give unrelated streams.
std::uint32_t island_seed(int seed, int k) {
  std::uint64_t z = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed))
                     << 32) +
                    static_cast<std::uint64_t>(k) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>(z ^ (z >> 31));
}

double key_of(const found_model& m, double parsimony) {
  return m.model.coefficients.empty()
             ? std::numeric_limits<double>::infinity()
             : selection_key(m.error, m.size, parsimony);
}

// The islands' models that no other beats in both size and accuracy,
// smallest first; at most k_front_size of them.
std::vector<found_model> pareto_front(const std::vector<island>& islands) {
  std::vector<found_model> front;
  const std::size_t sizes = islands.front().by_size().size();
  double best_error = std::numeric_limits<double>::infinity();
  for (std::size_t s = 0; s < sizes; ++s) {
    const found_model* pick = nullptr;
    for (const island& isle : islands) {
      const found_model& m = isle.by_size()[s];
      if (m.model.coefficients.empty()) continue;
      if (pick == nullptr || m.error < pick->error) {
        pick = &m;
      }
    }
    if (pick == nullptr) continue;
    // Below the rounding floor accuracies tie, and the smaller model stands.
    const double error = selection_key(pick->error, 0, 0);
    if (error < best_error) {
      best_error = error;
      front.push_back(*pick);
    }
  }
  if (front.size() <= k_front_size) return front;
  // Too many: keep the smallest and the most accurate, and between them
  // the members that gain the most accuracy (by ratio) over the one
  // before them.
  std::vector<std::pair<double, std::size_t>> gains;
  for (std::size_t k = 1; k + 1 < front.size(); ++k) {
    const double before = selection_key(front[k - 1].error, 0, 0);
    const double after = selection_key(front[k].error, 0, 0);
    gains.emplace_back(before / after, k);
  }
  std::stable_sort(gains.begin(), gains.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::size_t> keep{0, front.size() - 1};
  for (std::size_t k = 0; k + 2 < k_front_size; ++k) {
    keep.push_back(gains[k].second);
  }
  std::sort(keep.begin(), keep.end());
  std::vector<found_model> kept;
  for (std::size_t k : keep) kept.push_back(std::move(front[k]));
  return kept;
}

multigene_layout layout_for(const search_settings& s, int nvars) {
  multigene_layout layout;
  layout.genes = s.genes;
  layout.head = s.head;
  layout.constants = s.constants;
  layout.nvars = nvars;
  layout.functions1 = s.functions1;
  layout.functions2 = s.functions2;
  return layout;
}

// One run of the extended search: the islands, the best model so far, and
// the best chromosome, which a new pass hands to its first island.
class search_run {
 public:
  search_run(const search_settings& s,
             const pass_data& data,
             search_reporter& report);
  search_run(const search_run&) = delete;
  search_run& operator=(const search_run&) = delete;

  search_result run();

 private:
  enum class pass_end { limit, stagnated, target, interrupted };

  pass_end run_pass(int pass);
  // Restarts the islands marked in `restart` (the first of a later pass
  // receives the champion), then evolves each for `epoch` generations and
  // tunes its front's constants, the islands side by side on the threads.
  void evolve_islands(int pass, long epoch, const std::vector<char>& restart);
  // Reports the islands' improvements in generation order, island by
  // island on a tie, that beat the best so far, and keeps the champion.
  void gather();
  // Each island's best goes to the next island, round the ring.
  void migrate();
  bool reached() const;
  std::vector<double> island_bests() const;
  long mean_generation() const;

  const search_settings& s_;
  search_reporter& report_;
  const multigene_layout layout_;
  const std::size_t stride_;  // coefficients per chromosome
  const combination_target target_;
  const int team_;
  std::vector<std::unique_ptr<multigene_evaluator>> evaluators_;
  std::vector<island> islands_;
  search_result result_;
  double best_key_ = std::numeric_limits<double>::infinity();
  genome_pool champion_;
  multigene_score champion_score_;
  std::vector<double> champion_coefficients_;
  bool have_champion_ = false;
  long generation_ = 0;
  long polish_until_ = -1;  // set once the target is met
  // The generation each island has reached, for the reporter's ticks.
  std::unique_ptr<std::atomic<long>[]> reached_;
};

search_run::search_run(const search_settings& s,
                       const pass_data& data,
                       search_reporter& report)
    : s_(s),
      report_(report),
      layout_(layout_for(s, data.nvars)),
      stride_(static_cast<std::size_t>(s.genes) + 1),
      target_(make_combination_target(data.target, data.nrows)),
      team_(thread_team_size(s.threads, s.islands)),
      champion_(layout_, 1),
      champion_coefficients_(stride_),
      reached_(std::make_unique<std::atomic<long>[]>(
          static_cast<std::size_t>(s.islands))) {
  for (int t = 0; t < team_; ++t) {
    evaluators_.push_back(
        std::make_unique<multigene_evaluator>(layout_, data, target_));
  }
  islands_.reserve(static_cast<std::size_t>(s.islands));
  for (int k = 0; k < s.islands; ++k) {
    islands_.emplace_back(s, layout_, island_seed(s.seed, k));
  }
}

long search_run::mean_generation() const {
  long sum = 0;
  for (std::size_t k = 0; k < islands_.size(); ++k) {
    sum += reached_[k].load(std::memory_order_relaxed);
  }
  return sum / static_cast<long>(islands_.size());
}

bool search_run::reached() const {
  return !result_.best.model.coefficients.empty() &&
         result_.best.model.rsquare > s_.r2_target;
}

std::vector<double> search_run::island_bests() const {
  std::vector<double> bests;
  for (const island& isle : islands_) {
    bests.push_back(isle.score(isle.best()).rsquare);
  }
  return bests;
}

void search_run::gather() {
  std::vector<found_model> found;
  for (island& isle : islands_) {
    for (found_model& m : isle.take_improvements())
      found.push_back(std::move(m));
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const found_model& a, const found_model& b) {
                     return a.generation < b.generation;
                   });
  for (found_model& m : found) {
    const double key = key_of(m, s_.parsimony);
    if (!(key < best_key_)) continue;
    // Once a model meets the target, a smaller one that does not is no
    // improvement, however its size weighs.
    if (reached() && !(m.model.rsquare > s_.r2_target)) continue;
    best_key_ = key;
    result_.best = std::move(m);
    report_.improved(result_.best);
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
  // Every island's best is taken before any island receives one.
  genome_pool migrants(layout_, n);
  std::vector<multigene_score> scores;
  std::vector<double> coefficients;
  for (int k = 0; k < n; ++k) {
    const island& isle = islands_[k];
    const int b = isle.best();
    migrants.copy_from(isle.chromosomes(), b, k);
    scores.push_back(isle.score(b));
    coefficients.insert(coefficients.end(), isle.coefficients(b),
                        isle.coefficients(b) + stride_);
  }
  for (int k = 0; k < n; ++k) {
    islands_[(k + 1) % n].receive(migrants, k, scores[k],
                                  coefficients.data() + k * stride_);
  }
}

void search_run::evolve_islands(int pass,
                                long epoch,
                                const std::vector<char>& restart) {
  const long start = generation_;
  const int n = static_cast<int>(islands_.size());
  const bool tune = s_.constants > 0 && s_.tune_steps > 0 && epoch > 0;
  // An island's work depends on nothing but the island (the evaluator's
  // memory is scratch), so any thread may take any island.
#pragma omp parallel for schedule(dynamic, 1) num_threads(team_)
  for (int k = 0; k < n; ++k) {
    multigene_evaluator& evaluator = *evaluators_[omp_get_thread_num()];
    island& isle = islands_[k];
    if (restart[k]) {
      isle.restart(evaluator, start);
      if (pass > 0 && k == 0 && have_champion_) {
        isle.receive(champion_, 0, champion_score_,
                     champion_coefficients_.data());
      }
    }
    long e = 1;
    for (; e <= epoch && !interrupt_requested(); ++e) {
      isle.step(evaluator, start + e);
      reached_[k].store(start + e, std::memory_order_relaxed);
      if (omp_get_thread_num() == 0) report_.tick(mean_generation());
    }
    if (tune && e > epoch && !interrupt_hurried()) {
      isle.tune_front(evaluator, s_.tune_steps, s_.tune_count, start + epoch);
    }
  }
}

search_run::pass_end search_run::run_pass(int pass) {
  std::vector<char> restart(islands_.size(), 1);
  const long pass_start = generation_;
  // The first epoch only starts the islands.
  for (long epoch = 0;; epoch = s_.migration_interval) {
    const long done = generation_ - pass_start;
    if (s_.max_iter >= 0) epoch = std::min(epoch, s_.max_iter - done);
    evolve_islands(pass, epoch, restart);
    std::fill(restart.begin(), restart.end(), 0);
    generation_ += epoch;
    gather();
    report_.progressed(generation_, island_bests());
    if (reached()) {
      if (polish_until_ < 0) polish_until_ = generation_ + s_.polish;
      if (generation_ >= polish_until_) return pass_end::target;
    }
    if (interrupt_requested()) return pass_end::interrupted;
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

search_result search_run::run() {
  // The constant tuning's solver reports singular steps through GSL's
  // handler, which would abort; its return codes say enough.
  gsl_error_handler_t* const gsl_handler = gsl_set_error_handler_off();
  omp_set_dynamic(0);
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
  gsl_set_error_handler(gsl_handler);
  result_.generations = generation_;
  result_.front = pareto_front(islands_);
  return std::move(result_);
}

}  // namespace

double extended_search_bytes(const search_settings& s, int nvars, int nrows) {
  const double genes = s.genes;
  const double gene_bytes = 3.0 * s.head + 2;
  const double chromosome = genes * gene_bytes +
                            8.0 * genes * s.constants +  // symbols, numbers
                            8.0 * (genes + 1) + 64;      // coefficients, score
  // A remembered model: its signature, score and coefficients, and the
  // hash table's own share.
  const double memo_entry =
      genes * (1 + gene_bytes + 8.0 * (s.head + 1)) + 8.0 * (genes + 1) + 160;
  const double islands = s.islands;
  // Per thread: the genes' values, the constants' columns, zeros, the
  // centred columns of the fit, a block of slots and the input pointers.
  const double columns = 2 * genes + (s.head + 1) + 1;
  const double threads = std::min(s.threads, s.islands);
  return islands * (2.0 * s.popsize * chromosome +
                    static_cast<double>(k_memo_capacity) * memo_entry) +
         threads * (8.0 * columns * nrows + 8.0 * 256 * (2.0 * s.head + 1) +
                    8.0 * (nvars + s.head + 1));
}

search_result extended_search(const search_settings& s,
                              const pass_data& data,
                              search_reporter& report) {
  assert(s.genes >= 1 && s.genes <= k_max_combined);
  search_run search(s, data, report);
  return search.run();
}

}  // namespace gepfit
