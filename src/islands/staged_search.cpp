/*
 * Runs a search in stages. A stage of group 0 searches the target; any other stage searches one
 * usable transform of the target, and lift_models turns the models found there into models of the
 * target. Each stage takes its seed and its time and generation budget from budget(), and saves a
 * snapshot when it starts fresh. Models go through offer() for the overall best and into a by-size
 * table for the front. The loop stops once a budget is spent, the run is interrupted or the best
 * is exact; finish() then sets the front and end reason before the final save and settle().
 */
#include "islands/internal/staged_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "islands/internal/constant_snap.h"
#include "islands/internal/exact_refit.h"
#include "islands/internal/final_choice.h"
#include "islands/internal/pareto_front.h"
#include "islands/internal/row_batch.h"
#include "islands/internal/row_copy.h"
#include "islands/internal/search_run.h"
#include "islands/internal/side_by_side.h"
#include "islands/internal/stage_parts.h"
#include "islands/internal/staged_run.h"
#include "islands/internal/target_transform.h"

namespace gepfit {

using std::chrono::nanoseconds;

// Forwards a target stage's reports with generations shifted by those of earlier stages. Each
// improvement goes through offer(), so only a model that becomes the staged best is reported.
class staged_search::offering_reporter : public search_reporter {
 public:
  offering_reporter(staged_search& run, long offset)
      : run_(run), offset_(offset) {}
  void improved(const scored_model& m) override {
    scored_model found = m;
    found.generation += offset_;
    run_.offer(found);
  }
  void progressed(long generation,
                  const std::vector<double>& island_bests) override {
    run_.report_.progressed(offset_ + generation, island_bests);
  }
  void tick(long generation) noexcept override {
    run_.report_.tick(offset_ + generation);
  }

 private:
  staged_search& run_;
  long offset_;
};

// Members initialise in declaration order, and keeps_front_ reads exchange_, so exchange_ must be
// declared first. Without an exchange link the run uses alone_. best_key_ starts at infinity, so
// the first model with a finite key can become the best.
staged_search::staged_search(const search_options& s,
                             const search_links& links,
                             const run_rows& rows,
                             search_reporter& report)
    : settings_(s),
      links_(links),
      rows_(rows),
      data_(rows.searched),
      report_(report),
      exchange_(links.exchange != nullptr ? *links.exchange : alone_),
      keeps_front_(exchange_.rank() == 0),
      functions_(usable_transforms(rows.searched, s, s.transforms)),
      start_(clock_type::now()),
      best_key_(std::numeric_limits<double>::infinity()) {}

// Used when no transform is usable. It is one search of the target, given the time limit less the
// time a resumed state had already spent, and at least 1 ns so that it never turns into no limit.
search_result staged_search::search_alone(const staged_state& from) {
  search_options of_target = settings_;
  of_target.gene_dimension = settings_.target_dimension;
  if (settings_.time_limit.count() > 0) {
    of_target.time_limit = nanoseconds(std::max<std::int64_t>(
        1, settings_.time_limit.count() - from.elapsed_ns));
  }
  const search_links links =
      links_for(0, settings_.time_limit.count(), from.running);
  result_ = search_run(of_target, links, data_, report_).run();
  generations_ = result_.generations;
  // Only the final choice is left, unless the run was stopped.
  if (result_.end != search_end::interrupted) {
    save(snapshot(staged_state::k_final_stage, 0));
  }
  return settle(std::move(result_));
}

// Fills of_stage and stage_end for stage s, and returns false when no time or generations remain.
// A fresh stage takes its share of the broadcast time left and ends at that elapsed time plus the
// share. With a limit of 100, 60 left, 2 functions and s = 3: share = 60 - 30 = 30 and stage_end =
// 100 - 60 + 30 = 70. A resumed stage gets only what its saved stage_end leaves.
bool staged_search::budget(int s,
                           const staged_state& from,
                           search_options& of_stage,
                           std::int64_t& stage_end) {
  const int g = group_of(s);
  of_stage = settings_;
  // First-round stages take seed offsets from count() + g and later transform stages from g - 1,
  // so the two rounds draw on different offsets.
  if (s <= count()) {
    of_stage.seed = seed_for(settings_.seed, count() + g);
  } else if (g > 0) {
    of_stage.seed = seed_for(settings_.seed, g - 1);
  }
  stage_end = from.stage_end_ns;
  if (settings_.time_limit.count() > 0) {
    std::int64_t share = stage_end - from.elapsed_ns;
    if (from.running.empty()) {
      const std::int64_t left = time_left();
      if (left <= 0) {
        out_of_time_ = true;
        return false;
      }
      share = stage_share(s, count(), left, settings_.time_limit.count());
      stage_end = settings_.time_limit.count() - left + share;
    }
    // A moment at least: a time limit of 0 is none.
    of_stage.time_limit = nanoseconds(std::max<std::int64_t>(1, share));
  }
  // Generations are shared out the same way from those left after all earlier stages, with at
  // least 1 per stage.
  if (settings_.max_iter >= 0) {
    const long left = settings_.max_iter - generations_;
    if (left <= 0) return false;
    of_stage.max_iter = std::max<long>(
        1, static_cast<long>(
               stage_share(s, count(), left, settings_.max_iter)));
  }
  return true;
}

// A model replaces the best only if its parsimony key is lower, it is news over the current best
// and it does not give up the R² target. Once the best meets the target, only a model that also
// meets it can replace the best. target_generation keeps the generation of the first accepted
// model that meets the target.
void staged_search::offer(const scored_model& m) {
  const double key = model_key(m, settings_.parsimony);
  const bool holds = meets(m, settings_.r2_target) ||
                     !meets(result_.best, settings_.r2_target);
  if (key < best_key_ && holds && is_news_over(m, result_.best)) {
    best_key_ = key;
    result_.best = m;
    report_.improved(result_.best);
    if (result_.target_generation < 0 && meets(m, settings_.r2_target)) {
      result_.target_generation = m.generation;
    }
  }
}

// Returns whether the next stage should run. It is false once the budget is spent, the run is
// interrupted or the best is exact. A transformed target that is non-finite or constant skips this
// stage but lets the run go on.
bool staged_search::run_stage(int s, const staged_state& from) {
  search_options of_stage;
  std::int64_t stage_end = 0;
  if (!budget(s, from, of_stage, stage_end)) return false;
  const int g = group_of(s);
  of_stage.gene_dimension = g == 0 ? settings_.target_dimension
                                   : function_dimension(functions_[g - 1],
                                                        settings_);
  // of_z copies the data with its target pointing into z, so z must outlive every use of of_z.
  data_columns of_z = data_;
  std::vector<double> z;
  if (g > 0) {
    z = transformed_target(functions_[g - 1], data_);
    if (!fit_for_search(z)) return true;
    of_z.target = z.data();
  }
  // A fresh stage saves its start with its end time, so a resume from here reruns the stage to
  // that end. A resumed stage already has its running state.
  if (from.running.empty()) save(snapshot(s, stage_end));
  const search_links links = links_for(s, stage_end, from.running);
  search_result found;
  if (g == 0) {
    // The target's models are shifted by the generations of earlier stages, both when reported and
    // when kept by size.
    offering_reporter told(*this, generations_);
    found = search_run(of_stage, links, data_, told).run();
    result_.passes += found.passes;
    if (keeps_front_) {
      for (scored_model& m : found.front) {
        m.generation += generations_;
        keep_by_size(by_size_, std::move(m));
      }
    }
  } else {
    // The transform's search only ticks. Its models reach offer() once lift_models has made them
    // models of the target.
    tick_reporter ticks(report_, generations_);
    found = search_run(of_stage, links, of_z, ticks,
                       search_run::scoring::on_batch)
                .run();
    lift_models(g - 1, found, of_z, of_stage);
  }
  // This is added before the interrupt check, so an interrupted stage's generations still count.
  generations_ += found.generations;
  if (found.end == search_end::interrupted) {
    result_.end = search_end::interrupted;
    return false;
  }
  if (found.end == search_end::time_limit) out_of_time_ = true;
  return !exact(result_.best);
}

void staged_search::lift_models(int j,
                                search_result& found,
                                const data_columns& of_z,
                                const search_options& of_stage) {
  // A model of T(y) holds no number beside one that cancels it, which F
  // would carry into the law's numbers. Even in a hurry (a gene's
  // evaluation each): a process's own flag must not part the processes'
  // best models. On large data the numbers are folded and the lifted
  // models weighed on a batch of rows, as the islands rank theirs; the
  // best is scored on every row before it is told, the rest once the
  // run's front is known.
  row_batch y_rows(data_, of_stage.seed);
  // When a batch is drawn, the transformed target is copied on the same rows, so folding and
  // lifting see matching rows.
  y_rows.draw(0);
  row_copy z_rows(of_z, y_rows.active() ? k_batch_rows : 0);
  if (y_rows.active()) z_rows.fill(of_z, y_rows.rows());
  const data_columns& z_data = y_rows.active() ? z_rows.data() : of_z;
  fold_constants(found.best, z_data, of_stage);
  scored_model m;
  // On a batch, the lifted best is offered only if refit_exactly succeeds on all rows of data_.
  if (lift_to_y(functions_[j], found.best, settings_, y_rows.data(), m) &&
      (!y_rows.active() || refit_exactly(m, settings_, data_))) {
    m.generation += generations_;
    offer(m);
    if (keeps_front_) keep_by_size(by_size_, std::move(m));
  }
  // The members side by side on the threads, each on its own, then kept
  // in their order, so that the result is the same at any count.
  const int n = static_cast<int>(found.front.size());
  // made holds chars rather than bools so that each thread writes its own byte; std::vector<bool>
  // packs flags into shared words.
  std::vector<scored_model> lifted(found.front.size());
  std::vector<char> made(found.front.size(), 0);
  side_by_side(n, settings_.threads, [&](int k) {
    fold_constants(found.front[k], z_data, of_stage);
    made[k] = lift_to_y(functions_[j], found.front[k], settings_,
                        y_rows.data(), lifted[k]);
  });
  for (int k = 0; k < n; ++k) {
    if (!made[k]) continue;
    lifted[k].generation += generations_;
    keep_by_size(by_size_, std::move(lifted[k]));
  }
}

// Lifted front members were weighed on a batch, so they are refit on all rows with the run's
// threads. They are then sorted by size together with the models found on the target itself, which
// keep their scores, and the Pareto front is rebuilt from that table.
std::vector<scored_model> staged_search::refit_lifted() {
  std::vector<scored_model> by_size, lifted;
  for (scored_model& m : result_.front) {
    if (m.found_as.has_value()) {
      lifted.push_back(std::move(m));
    } else {
      keep_by_size(by_size, std::move(m));
    }
  }
  for (scored_model& m : refit_front(std::move(lifted), settings_, data_,
                                     settings_.threads)) {
    keep_by_size(by_size, std::move(m));
  }
  return pareto_front({&by_size}, result_.best);
}

search_result staged_search::finish() {
  result_.generations = generations_;
  if (keeps_front_) {
    result_.front = pareto_front({&by_size_}, result_.best);
    // Only data past k_batch_threshold rows are searched on batches, so only then do lifted
    // members need refitting.
    if (data_.nrows > k_batch_threshold) result_.front = refit_lifted();
  }
  // An interrupt stands. Otherwise reaching the target ranks first, then running out of time, then
  // the generation cap, and stagnation covers what is left.
  if (result_.end != search_end::interrupted) {
    if (meets(result_.best, settings_.r2_target)) {
      result_.end = search_end::target_reached;
    } else if (out_of_time_) {
      result_.end = search_end::time_limit;
    } else if (settings_.max_iter >= 0 && generations_ >= settings_.max_iter) {
      result_.end = search_end::generation_limit;
    } else {
      result_.end = search_end::stagnated;
    }
  }
  return std::move(result_);
}

search_result staged_search::run() {
  staged_state from;
  if (!links_.resume.empty()) resume(from);
  if (from.stage == staged_state::k_final_stage) {
    return settle(std::move(result_));
  }
  if (count() == 0) return search_alone(from);
  for (int s = from.stage; s < stages(); ++s) {
    const bool more = run_stage(s, from);
    // Only the first stage run can be a resumed one; later stages start from an empty state.
    from = staged_state{};
    if (!more) break;
  }
  search_result result = finish();
  if (result.end != search_end::interrupted) {
    // finish() moved result_ out and snapshot() reads result_, so result_ is refilled before the
    // final save.
    result_ = result;
    save(snapshot(staged_state::k_final_stage, 0));
  }
  return settle(std::move(result));
}

search_result search_with_transforms(const search_options& s,
                                     const search_links& links,
                                     const run_rows& rows,
                                     search_reporter& report) {
  return staged_search(s, links, rows, report).run();
}

}  // namespace gepfit
