#include "islands/search.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "islands/internal/search_run.h"
#include "kernels/thread_team.h"

namespace gepfit {
namespace {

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

}  // namespace

search_run::search_run(const search_options& s,
                       const data_columns& data,
                       search_reporter& report)
    : s_(s),
      report_(report),
      exchange_(s.exchange != nullptr ? *s.exchange : alone_),
      block_(island_block_of(s.islands, exchange_.rank(), exchange_.ranks())),
      layout_(layout_for(s, data.nvars)),
      stride_(static_cast<std::size_t>(s.genes) + 1),
      target_(make_combination_target(data.target, data.nrows)),
      sample_(data, island_random::for_island(s.seed, k_max_islands)),
      team_(thread_team_size(s.threads, block_.count)),
      champion_(layout_, 1),
      champion_coefficients_(stride_),
      migrants_(layout_, s.islands),
      migrant_scores_(static_cast<std::size_t>(s.islands)),
      migrant_coefficients_(static_cast<std::size_t>(s.islands) * stride_),
      news_(layout_, s.islands),
      reached_(std::make_unique<std::atomic<long>[]>(
          static_cast<std::size_t>(block_.count))) {
  for (int t = 0; t < team_; ++t) {
    tools_.push_back(
        std::make_unique<thread_tools>(layout_, data, target_, sample_));
  }
  islands_.reserve(static_cast<std::size_t>(block_.count));
  for (int k = block_.first; k < block_.first + block_.count; ++k) {
    islands_.emplace_back(s, layout_, island_random::for_island(s.seed, k));
  }
}

bool search_run::reached() const {
  return !result_.best.model.coefficients.empty() &&
         result_.best.model.rsquare > s_.r2_target;
}

long search_run::mean_generation() const {
  if (islands_.empty()) return generation_;
  long sum = 0;
  for (std::size_t k = 0; k < islands_.size(); ++k) {
    sum += reached_[k].load(std::memory_order_relaxed);
  }
  return sum / static_cast<long>(islands_.size());
}

bool search_run::stop_requested() const { return s_.stop.stopped(); }

search_run::pass_end search_run::run_pass(int pass) {
  std::vector<char> restart(static_cast<std::size_t>(s_.islands), 1);
  long pass_start = generation_;
  // The first epoch only starts the islands.
  long first_epoch = 0;
  if (resume_pass_ >= 0) {
    restart = resume_restart_;
    pass_start = resume_pass_start_;
    first_epoch = s_.migration_interval;
    resume_pass_ = -1;
  }
  for (long epoch = first_epoch;; epoch = s_.migration_interval) {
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
    // Every process stops when any was asked to.
    if (news_.stop()) return pass_end::interrupted;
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
    for (int k = 0; k < s_.islands; ++k) {
      restart[k] = generation_ - news_.improved_at(k) >= s_.restart_after;
    }
    if (s_.checkpoint) save_state(pass, pass_start, restart);
  }
}

search_result search_run::run() {
  result_.end = search_end::generation_limit;
  int first_pass = 0;
  if (!s_.resume.empty()) {
    load_state();
    first_pass = resume_pass_;
  }
  for (int pass = first_pass; pass < s_.npass; ++pass) {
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
  result_.front = front();
  return std::move(result_);
}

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
