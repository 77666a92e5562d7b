#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>

#include "islands/internal/final_choice.h"
#include "islands/internal/search_run.h"

// The islands' epochs on this process's threads, and what the processes
// share at each epoch's end: improvements, the champion, the migrants.
namespace gepfit {
namespace {

// The islands that take the product of powers when they start.
constexpr int k_seeded_islands = 2;

}  // namespace

std::vector<double> search_run::island_bests() const {
  std::vector<double> bests;
  for (int k = 0; k < settings_.islands; ++k)
    bests.push_back(last_news_.score(k).rsquare);
  return bests;
}

void search_run::share_news(const std::vector<long>& ran) {
  last_news_.read(exchange_.all_gather(
      epoch_news::write(islands_, own_islands_.first, ran,
                        links_.stop.stopped(), out_of_time())));
}

void search_run::gather() {
  std::vector<scored_model> found;
  for (std::vector<scored_model>& island_found : last_news_.improvements()) {
    for (scored_model& m : island_found) found.push_back(std::move(m));
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const scored_model& a, const scored_model& b) {
                     return a.generation < b.generation;
                   });
  for (scored_model& m : found) {
    const double key = model_key(m, settings_.parsimony);
    if (!(key < best_key_)) continue;
    // Once a model meets the target, a smaller one that does not is no
    // improvement, however its size weighs.
    if (reached() && !(m.model.rsquare > settings_.r2_target)) continue;
    if (!is_news_over(m, result_.best)) continue;
    best_key_ = key;
    result_.best = std::move(m);
    report_.improved(result_.best);
    if (result_.target_generation < 0 && reached()) {
      result_.target_generation = result_.best.generation;
    }
  }
  for (int k = 0; k < settings_.islands; ++k) {
    if (have_champion_ && !(last_news_.score(k).key < champion_score_.key))
      continue;
    champion_.copy_from(last_news_.bests(), k, 0);
    champion_score_ = last_news_.score(k);
    std::copy_n(last_news_.coefficients(k), stride_,
                champion_coefficients_.data());
    have_champion_ = true;
  }
}

void search_run::migrate() {
  const int n = settings_.islands;
  if (n < 2) return;
  for (int k = 0; k < n; ++k) {
    migrants_.copy_from(last_news_.bests(), k, k);
    migrant_scores_[k] = last_news_.score(k);
    std::copy_n(last_news_.coefficients(k), stride_,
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
  const int n = settings_.islands;
  thread_tools& tools = *tools_[omp_get_thread_num()];
  island& isle = local(k);
  if (links_.epoch_hook) links_.epoch_hook(k, start);
  if (restart) {
    isle.restart(tools.evaluator, start);
    if (pass > 0 && k == 0 && have_champion_) {
      isle.receive(champion_, 0, champion_score_,
                   champion_coefficients_.data());
    }
    if (seed_.ready && k < k_seeded_islands) {
      isle.adopt(tools.evaluator, seed_.pool, 0, seed_.score,
                 seed_.coefficients.data(), start);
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
    reached_[k - own_islands_.first].store(start + ran,
                                           std::memory_order_relaxed);
    // Thread 0 is the caller's own thread, which alone may report.
    if (omp_get_thread_num() == 0) report_.tick(mean_generation());
  }
  const bool tune =
      settings_.constants > 0 && settings_.tune_steps > 0 && epoch > 0;
  if (tune && ran == epoch && !links_.stop.hurried()) {
    isle.tune_front(tools.evaluator, tools.tuner, settings_.tune_steps,
                    settings_.tune_count, start + epoch);
  }
  isle.finish_epoch(tools.evaluator, scoring_ == scoring::on_batch);
  return ran;
}

long search_run::evolve_islands(int pass,
                                long epoch,
                                const std::vector<char>& restart) {
  const int n = own_islands_.count;
  const int first = own_islands_.first;
  std::vector<long> ran(static_cast<std::size_t>(n), 0);
  // No exception may leave the parallel region: each island's is kept,
  // the others are told to stop, and the first island's is thrown after.
  std::vector<std::exception_ptr> errors(static_cast<std::size_t>(n));
  std::atomic<bool> failed{false};
  // Large data: the islands rank on rows drawn anew for each epoch.
  batch_.draw(generation_);
  // An island's work depends on nothing but the island (the tools'
  // memory is scratch), so any thread may take any island.
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads_)
  for (int i = 0; i < n; ++i) {
    try {
      ran[i] = evolve_island(first + i, pass, epoch, restart[first + i] != 0,
                             failed);
    } catch (...) {
      errors[i] = std::current_exception();
      failed.store(true, std::memory_order_relaxed);
    }
  }
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
  have_migrants_ = false;
  share_news(ran);
  return last_news_.fewest_run();
}

}  // namespace gepfit
