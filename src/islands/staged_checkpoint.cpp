/*
 * Keeps the staged run's clock and packs its progress into snapshots that the checkpoint link
 * receives. The same snapshots restore the run on resume. A stage's inner search is given links
 * whose checkpoint embeds the inner search's own state string in a staged snapshot, so a resume
 * knows both the stage and where that stage's search stood. Once the search ends, settle() lets
 * rank 0 finish the final model and then broadcasts rank 0's best, end reason and target
 * generation, which every other process adopts.
 */
#include <cstring>
#include <string>
#include <utility>

#include "islands/internal/byte_codec.h"
#include "islands/internal/final_model.h"
#include "islands/internal/search_state.h"
#include "islands/internal/stage_parts.h"
#include "islands/internal/staged_run.h"
#include "islands/internal/state_checks.h"

// The staged run's clock, its saved states and its final settling.
namespace gepfit {

using std::chrono::nanoseconds;

// With no usable functions every stage searches the target, which is coded k_no_function.
// Otherwise group g names functions_[g - 1].
std::uint8_t staged_search::function_of(int stage) const {
  const int g = count() == 0 ? 0 : group_of(stage);
  if (g == 0) return staged_state::k_no_function;
  return static_cast<std::uint8_t>(functions_[g - 1].kind);
}

std::int64_t staged_search::elapsed() const {
  return std::chrono::duration_cast<nanoseconds>(clock_type::now() - start_)
      .count();
}

// The figure goes through the exchange's broadcast, and the value read back is the one the
// broadcast leaves, not only this process's own clock.
std::int64_t staged_search::time_left() {
  std::int64_t left = settings_.time_limit.count() - elapsed();
  std::string bytes(sizeof left, '\0');
  std::memcpy(bytes.data(), &left, sizeof left);
  exchange_.broadcast(bytes);
  std::memcpy(&left, bytes.data(), sizeof left);
  return left;
}

// A final-stage snapshot records the settled front. An earlier one records the filled slots of the
// by-size table, which resume() feeds back through keep_by_size.
staged_state staged_search::snapshot(int stage, std::int64_t stage_end) const {
  staged_state state;
  state.stage = stage;
  if (stage != staged_state::k_final_stage) state.function = function_of(stage);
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
  // Only the process that keeps the front writes states, and only when a checkpoint link is set.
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
  // The lambda captures this, so these links must not outlive the staged_search that made them.
  if (links_.checkpoint) {
    links.checkpoint = [this, stage, stage_end](const std::string& state_of) {
      staged_state state = snapshot(stage, stage_end);
      state.running = state_of;
      save(state);
    };
  }
  return links;
}

void staged_search::resume(staged_state& state) {
  state = read_staged_state(links_.resume, settings_);
  // Whether its models' genes read only inputs there are.
  check_staged_models(state, settings_, data_.nvars);
  // The same data give the same functions of the target.
  const bool known =
      state.stage == staged_state::k_final_stage ||
      (count() == 0 ? state.stage == 0
                    : state.stage < stages() &&
                          state.function == function_of(state.stage));
  // A stage number or transform code that disagrees with this run's functions rejects the state,
  // as a malformed one would be.
  if (!known) state_reader::fail();
  // Moving the start back by the saved elapsed time makes elapsed() and time_left() carry on from
  // where the saved run stood.
  start_ = clock_type::now() - nanoseconds(state.elapsed_ns);
  // In the first stage too: its best so far is offered as it comes.
  result_.best = state.best;
  result_.target_generation = state.target_generation;
  result_.passes = state.passes;
  result_.end = state.end;
  generations_ = state.generations;
  best_key_ = state.best_key;
  out_of_time_ = state.out_of_time;
  // Processes other than rank 0 keep no front, so they drop the saved models.
  if (!keeps_front_) state.models.clear();
  if (state.stage == staged_state::k_final_stage) {
    result_.generations = state.generations;
    result_.front = std::move(state.models);
  } else {
    for (scored_model& m : state.models) keep_by_size(by_size_, std::move(m));
  }
}

search_result staged_search::settle(search_result result) {
  if (keeps_front_) settle_final_model(result, settings_, links_.stop, rows_);
  if (exchange_.ranks() < 2) return result;
  state_writer out;
  // The fields are written in this order, and the reads below must take them in the same order.
  put_model(out, result.best);
  put_found_as(out, result.best.found_as);
  out.put<std::uint8_t>(static_cast<std::uint8_t>(result.end));
  out.put<std::int64_t>(result.target_generation);
  std::string bytes = std::move(out.bytes());
  exchange_.broadcast(bytes);
  // Rank 0 keeps its own result. The other processes keep their own best as last_improvement and
  // adopt the broadcast values.
  if (keeps_front_) return result;
  result.last_improvement = result.best;
  state_reader in(bytes);
  result.best = get_model(in);
  result.best.found_as = get_found_as(in);
  result.end = static_cast<search_end>(in.get<std::uint8_t>());
  result.target_generation = static_cast<long>(in.get<std::int64_t>());
  return result;
}

}  // namespace gepfit
