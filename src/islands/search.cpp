#include "islands/search.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

#include "islands/internal/final_choice.h"
#include "islands/internal/held_out.h"
#include "islands/internal/power_seed.h"
#include "islands/internal/row_copy.h"
#include "islands/internal/search_run.h"
#include "islands/internal/staged_search.h"
#include "kernels/thread_team.h"

namespace gepfit {

search_run::search_run(const search_options& s,
                       const search_links& links,
                       const data_columns& data,
                       search_reporter& report,
                       scoring models)
    : settings_(s),
      links_(links),
      report_(report),
      data_(data),
      scoring_(models),
      exchange_(links.exchange != nullptr ? *links.exchange : alone_),
      own_islands_(
          island_block_of(s.islands, exchange_.rank(), exchange_.ranks())),
      layout_(layout_for(s, data.nvars)),
      stride_(static_cast<std::size_t>(s.genes) + 1),
      target_(make_combination_target(data.target, data.nrows)),
      batch_(data, s.seed),
      sample_(data, island_random::for_island(s.seed, k_max_islands)),
      threads_(thread_team_size(s.threads, own_islands_.count)),
      rows_(data.nrows),
      deadline_(std::chrono::steady_clock::now() + s.time_limit),
      champion_(layout_, 1),
      champion_coefficients_(stride_),
      migrants_(layout_, s.islands),
      migrant_scores_(static_cast<std::size_t>(s.islands)),
      migrant_coefficients_(static_cast<std::size_t>(s.islands) * stride_),
      last_news_(layout_, s.islands),
      reached_(std::make_unique<std::atomic<long>[]>(
          static_cast<std::size_t>(own_islands_.count))) {
  for (int t = 0; t < threads_; ++t) {
    tools_.push_back(std::make_unique<thread_tools>(layout_, data, target_,
                                                    batch_, sample_));
  }
  islands_.reserve(static_cast<std::size_t>(own_islands_.count));
  for (int k = own_islands_.first; k < own_islands_.first + own_islands_.count;
       ++k) {
    islands_.emplace_back(s, layout_, island_random::for_island(s.seed, k));
  }
  // The seed is ranked as the islands rank, on the first epoch's batch of
  // rows when there is one; the first epoch finds it drawn.
  batch_.draw(generation_);
  // Fitted on those rows too: a product of powers, its exponents snapped
  // to simple ones, needs no million rows, and each search fits its own.
  seed_ = make_power_seed(layout_, batch_.data(), tools_[0]->evaluator,
                          s.parsimony);
}

bool search_run::reached() const {
  return !result_.best.model.coefficients.empty() &&
         result_.best.model.rsquare > settings_.r2_target;
}

long search_run::mean_generation() const {
  if (islands_.empty()) return generation_;
  long sum = 0;
  for (std::size_t k = 0; k < islands_.size(); ++k) {
    sum += reached_[k].load(std::memory_order_relaxed);
  }
  return sum / static_cast<long>(islands_.size());
}

// A stop the caller asks for, or the clock's: each process tells the others
// at the epoch's end, so that all stop at the same generation.
bool search_run::stop_requested() const {
  return links_.stop.stopped() || out_of_time();
}

bool search_run::polishing_to_time() const {
  return settings_.time_limit.count() > 0 &&
         !(result_.best.error <= k_tie_floor);
}

bool search_run::polished() const {
  return generation_ >= polish_until_ && !polishing_to_time();
}

bool search_run::out_of_time() const {
  return settings_.time_limit.count() > 0 &&
         std::chrono::steady_clock::now() >= deadline_;
}

search_run::pass_end search_run::run_pass(int pass) {
  std::vector<char> restart(static_cast<std::size_t>(settings_.islands), 1);
  long pass_start = generation_;
  // The first epoch only starts the islands.
  long first_epoch = 0;
  if (resume_pass_ >= 0) {
    restart = resume_restart_;
    pass_start = resume_pass_start_;
    first_epoch = settings_.migration_interval;
    resume_pass_ = -1;
  }
  for (long epoch = first_epoch;; epoch = settings_.migration_interval) {
    if (settings_.max_iter >= 0) {
      epoch = std::min(epoch, settings_.max_iter - generation_);
    }
    generation_ += evolve_islands(pass, epoch, restart);
    std::fill(restart.begin(), restart.end(), 0);
    gather();
    report_.progressed(generation_, island_bests());
    if (reached()) {
      if (polish_until_ < 0) polish_until_ = generation_ + settings_.polish;
      if (polished()) return pass_end::target;
    }
    // Every process stops when any was asked to, or when any one's clock
    // ran out; a stop that any caller asked for is an interruption on
    // every process, whatever its own flag and clock say.
    if (last_news_.stop()) {
      if (last_news_.asked_to_stop()) return pass_end::interrupted;
      return reached() ? pass_end::target : pass_end::time_limit;
    }
    // The limits end a polishing run as one that met the target.
    if (settings_.max_iter >= 0 && generation_ >= settings_.max_iter) {
      return reached() ? pass_end::target : pass_end::limit;
    }
    // A pass that has not improved the best for a while ends.
    if (settings_.patience > 0 && (!reached() || polishing_to_time()) &&
        generation_ - std::max(result_.best.generation, pass_start) >=
            settings_.patience) {
      return pass_end::stagnated;
    }
    migrate();
    for (int k = 0; k < settings_.islands; ++k) {
      restart[k] =
          generation_ - last_news_.improved_at(k) >= settings_.restart_after;
    }
    if (links_.checkpoint) save_state(pass, pass_start, restart);
  }
}

search_result search_run::run() {
  result_.end = search_end::generation_limit;
  int first_pass = 0;
  if (!links_.resume.empty()) {
    load_state();
    first_pass = resume_pass_;
  }
  // A stagnant pass gives way to a new one while the limits allow it; the
  // best so far and each island's most accurate model of every size stay.
  for (int pass = first_pass;; ++pass) {
    result_.passes = pass + 1;
    const pass_end end = run_pass(pass);
    if (end == pass_end::stagnated && pass + 1 != settings_.npass) continue;
    switch (end) {
      case pass_end::target:
        result_.end = search_end::target_reached;
        break;
      case pass_end::interrupted:
        result_.end = search_end::interrupted;
        break;
      case pass_end::stagnated:
        result_.end = search_end::stagnated;
        break;
      case pass_end::time_limit:
        result_.end = search_end::time_limit;
        break;
      case pass_end::limit:
        result_.end = search_end::generation_limit;
        break;
    }
    break;
  }
  result_.generations = generation_;
  result_.front = front();
  return std::move(result_);
}

search_result run_search(const search_options& s,
                         const data_columns& data,
                         search_reporter& report,
                         const search_links& links) {
  std::string why;
  if (!s.validate(&why)) {
    throw std::invalid_argument("extended search: " + why);
  }
  if (data.nvars < 1 || data.nrows < 1) {
    throw std::invalid_argument("extended search: no input or no row");
  }
  if (!holds_out_rows(data.nrows)) {
    return search_with_transforms(s, links, run_rows{data}, report);
  }
  const std::vector<int> searched = split_rows(data.nrows, false);
  const std::vector<int> held_out = split_rows(data.nrows, true);
  row_copy searched_rows(data, static_cast<int>(searched.size()));
  searched_rows.fill(data, searched);
  row_copy held_out_rows(data, static_cast<int>(held_out.size()));
  held_out_rows.fill(data, held_out);
  return search_with_transforms(
      s, links, run_rows{searched_rows.data(), &held_out_rows.data(), &data},
      report);
}

}  // namespace gepfit
