#include "islands/internal/staged_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "islands/internal/byte_codec.h"
#include "islands/internal/constant_snap.h"
#include "islands/internal/exact_refit.h"
#include "islands/internal/final_choice.h"
#include "islands/internal/final_model.h"
#include "islands/internal/pareto_front.h"
#include "islands/internal/row_batch.h"
#include "islands/internal/row_copy.h"
#include "islands/internal/search_run.h"
#include "islands/internal/search_state.h"
#include "islands/internal/stage_parts.h"
#include "islands/internal/staged_state.h"
#include "islands/internal/state_checks.h"
#include "islands/internal/target_transform.h"

namespace gepfit {
namespace {

using std::chrono::nanoseconds;
using clock_type = std::chrono::steady_clock;

// The run's searches one after the other, with what they found so far;
// the state it saves between and within them holds all of that.
class staged_search {
 public:
  staged_search(const search_options& s,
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
        start_(clock_type::now()) {}

  search_result run();

 private:
  int count() const { return static_cast<int>(functions_.size()); }
  std::int64_t elapsed() const {
    return std::chrono::duration_cast<nanoseconds>(clock_type::now() - start_)
        .count();
  }
  // The time the run has left by rank 0's clock, alike on every process,
  // so that all take the same way; meaningless without a time limit.
  std::int64_t time_left();
  // Goes on from a saved state; false for one of the target's search.
  bool resume(staged_state& state);
  // The target's own search; false when no other follows.
  bool search_target(const staged_state& from);
  // The search of function j; false when the run ends with it.
  bool search_function(int j, const staged_state& from);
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
  double best_key_ = 0.0;
  bool out_of_time_ = false;
  long generations_ = 0;
};

std::int64_t staged_search::time_left() {
  std::int64_t left = settings_.time_limit.count() - elapsed();
  std::string bytes(sizeof left, '\0');
  std::memcpy(bytes.data(), &left, sizeof left);
  exchange_.broadcast(bytes);
  std::memcpy(&left, bytes.data(), sizeof left);
  return left;
}

staged_state staged_search::snapshot(int stage, std::int64_t stage_end) const {
  staged_state state;
  state.stage = stage;
  if (stage > 0 && stage <= count()) {
    state.function = static_cast<std::uint8_t>(functions_[stage - 1].kind);
  }
  state.elapsed_ns = elapsed();
  state.stage_end_ns = stage_end;
  state.best = result_.best;
  state.target_generation = result_.target_generation;
  state.passes = result_.passes;
  state.generations = generations_;
  state.end = result_.end;
  state.best_key = best_key_;
  state.out_of_time = out_of_time_;
  if (stage == staged_state::k_final_stage) {
    state.models = result_.front;
  } else {
    for (const scored_model& m : by_size_) {
      if (!m.model.coefficients.empty()) state.models.push_back(m);
    }
  }
  return state;
}

void staged_search::save(const staged_state& state) const {
  if (links_.checkpoint && keeps_front_) {
    links_.checkpoint(write_staged_state(state, settings_));
  }
}

search_links staged_search::links_for(int stage,
                                      std::int64_t stage_end,
                                      const std::string& running) {
  search_links links;
  links.stop = links_.stop;
  links.exchange = links_.exchange;
  links.epoch_hook = links_.epoch_hook;
  links.resume = running;
  if (links_.checkpoint) {
    links.checkpoint = [this, stage, stage_end](const std::string& state_of) {
      staged_state state = snapshot(stage, stage_end);
      state.running = state_of;
      save(state);
    };
  }
  return links;
}

bool staged_search::resume(staged_state& state) {
  state = read_staged_state(links_.resume, settings_);
  // Whether its models' genes read only inputs there are.
  check_staged_models(state, settings_, data_.nvars);
  // The same data give the same functions of the target.
  const bool known =
      state.stage == 0 || state.stage == staged_state::k_final_stage ||
      (state.stage <= count() &&
       state.function ==
           static_cast<std::uint8_t>(functions_[state.stage - 1].kind));
  if (!known) state_reader::fail();
  start_ = clock_type::now() - nanoseconds(state.elapsed_ns);
  if (state.stage == 0) return false;
  result_.best = state.best;
  result_.target_generation = state.target_generation;
  result_.passes = state.passes;
  result_.end = state.end;
  generations_ = state.generations;
  best_key_ = state.best_key;
  out_of_time_ = state.out_of_time;
  if (!keeps_front_) state.models.clear();
  if (state.stage == staged_state::k_final_stage) {
    result_.generations = state.generations;
    result_.front = std::move(state.models);
  } else {
    for (scored_model& m : state.models) keep_by_size(by_size_, std::move(m));
  }
  return true;
}

bool staged_search::search_target(const staged_state& from) {
  search_options of_target = settings_;
  std::int64_t stage_end = 0;
  if (count() > 0) {
    stage_end = settings_.time_limit.count() / 2;
    if (settings_.max_iter >= 0) {
      of_target.max_iter = settings_.max_iter - settings_.max_iter / 2;
    }
  } else {
    stage_end = settings_.time_limit.count();
  }
  if (settings_.time_limit.count() > 0) {
    // What is left of the first half; a moment when nothing is.
    of_target.time_limit =
        nanoseconds(std::max<std::int64_t>(1, stage_end - from.elapsed_ns));
  }
  const search_links to_target = links_for(0, stage_end, from.running);
  result_ = search_run(of_target, to_target, data_, report_).run();
  generations_ = result_.generations;
  if (count() == 0 || exact(result_.best) ||
      result_.end == search_end::interrupted) {
    return false;
  }
  for (scored_model& m : result_.front) keep_by_size(by_size_, std::move(m));
  result_.front.clear();
  best_key_ = model_key(result_.best, settings_.parsimony);
  return true;
}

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

bool staged_search::search_function(int j, const staged_state& from) {
  const bool resumed = !from.running.empty();
  search_options of_function = settings_;
  of_function.seed = seed_for(settings_.seed, j);
  std::int64_t stage_end = from.stage_end_ns;
  if (settings_.time_limit.count() > 0) {
    std::int64_t share = stage_end - from.elapsed_ns;
    if (!resumed) {
      const std::int64_t left = time_left();
      if (left <= 0) {
        out_of_time_ = true;
        return false;
      }
      share = left / (count() - j);
      stage_end = settings_.time_limit.count() - left + share;
    }
    // A moment at least: a time limit of 0 is none.
    of_function.time_limit = nanoseconds(std::max<std::int64_t>(1, share));
  }
  if (settings_.max_iter >= 0) {
    const long left = settings_.max_iter - generations_;
    if (left <= 0) return false;
    of_function.max_iter = std::max(1L, left / (count() - j));
  }
  const std::vector<double> z = transformed_target(functions_[j], data_);
  if (!fit_for_search(z)) return true;
  if (!resumed) save(snapshot(j + 1, stage_end));
  const search_links to_function = links_for(j + 1, stage_end, from.running);
  data_columns of_z = data_;
  of_z.target = z.data();
  tick_reporter ticks(report_, generations_);
  search_result found = search_run(of_function, to_function, of_z, ticks,
                                   search_run::scoring::on_batch)
                            .run();
  // A model of T(y) holds no number beside one that cancels it, which F
  // would carry into the law's numbers. Even in a hurry (a gene's
  // evaluation each): a process's own flag must not part the processes'
  // best models.
  // On large data the numbers are folded and the lifted models weighed
  // on a batch of rows, as the islands rank theirs; the best is scored on
  // every row before it is told, the rest once the run's front is known.
  row_batch y_rows(data_, of_function.seed);
  y_rows.draw(0);
  row_copy z_rows(of_z, y_rows.active() ? k_batch_rows : 0);
  if (y_rows.active()) z_rows.fill(of_z, y_rows.rows());
  const data_columns& z_data = y_rows.active() ? z_rows.data() : of_z;
  fold_constants(found.best, z_data, of_function);
  for (scored_model& member : found.front) {
    fold_constants(member, z_data, of_function);
  }
  scored_model m;
  if (lift_to_y(functions_[j], found.best, settings_, y_rows.data(), m) &&
      (!y_rows.active() || refit_exactly(m, settings_, data_))) {
    m.generation += generations_;
    offer(m);
    if (keeps_front_) keep_by_size(by_size_, std::move(m));
  }
  for (const scored_model& member : found.front) {
    if (lift_to_y(functions_[j], member, settings_, y_rows.data(), m)) {
      m.generation += generations_;
      keep_by_size(by_size_, std::move(m));
    }
  }
  generations_ += found.generations;
  if (found.end == search_end::interrupted) {
    result_.end = search_end::interrupted;
    return false;
  }
  if (found.end == search_end::time_limit) out_of_time_ = true;
  return !exact(result_.best);
}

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
    if (data_.nrows > k_batch_threshold) result_.front = refit_lifted();
  }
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

search_result staged_search::settle(search_result result) {
  if (keeps_front_) settle_final_model(result, settings_, links_.stop, rows_);
  if (exchange_.ranks() < 2) return result;
  state_writer out;
  put_model(out, result.best);
  put_found_as(out, result.best.found_as);
  out.put<std::uint8_t>(static_cast<std::uint8_t>(result.end));
  out.put<std::int64_t>(result.target_generation);
  std::string bytes = std::move(out.bytes());
  exchange_.broadcast(bytes);
  if (keeps_front_) return result;
  result.last_improvement = result.best;
  state_reader in(bytes);
  result.best = get_model(in);
  result.best.found_as = get_found_as(in);
  result.end = static_cast<search_end>(in.get<std::uint8_t>());
  result.target_generation = static_cast<long>(in.get<std::int64_t>());
  return result;
}

search_result staged_search::run() {
  staged_state from;
  const bool resumed = !links_.resume.empty() && resume(from);
  if (!resumed) {
    if (!search_target(from)) {
      // Only the final choice is left, unless the run was stopped.
      if (result_.end != search_end::interrupted) {
        save(snapshot(staged_state::k_final_stage, 0));
      }
      return settle(std::move(result_));
    }
    from = staged_state{};
    from.stage = 1;
  }
  if (from.stage == staged_state::k_final_stage) {
    return settle(std::move(result_));
  }
  for (int j = from.stage - 1; j < count(); ++j) {
    const bool more = search_function(j, from);
    from = staged_state{};
    from.elapsed_ns = elapsed();
    if (!more) break;
  }
  search_result result = finish();
  if (result.end != search_end::interrupted) {
    result_ = result;
    save(snapshot(staged_state::k_final_stage, 0));
  }
  return settle(std::move(result));
}

}  // namespace

search_result search_with_transforms(const search_options& s,
                                     const search_links& links,
                                     const run_rows& rows,
                                     search_reporter& report) {
  return staged_search(s, links, rows, report).run();
}

}  // namespace gepfit
