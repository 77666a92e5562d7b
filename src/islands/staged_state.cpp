/*
 * Writes a staged run's state as a version-tagged byte string that carries a text of the run's
 * settings. It reads the state back field by field in the same order. Another version or other
 * settings raise invalid_argument, while a field out of range or a trailing byte fails through
 * state_reader::fail. resume_point_of reads a state to tell from which generation, and in which
 * search, a resumed run would go on.
 */
#include "islands/internal/staged_state.h"

#include <cstdint>
#include <stdexcept>

#include "expr/limits.h"
#include "islands/internal/byte_codec.h"
#include "islands/internal/search_state.h"
#include "islands/internal/state_checks.h"
#include "islands/internal/target_transform.h"

namespace gepfit {
namespace {

// Version 1 was the state of the target's search alone; version 2 did not
// tell which models were found as laws of a function of the target;
// version 3 numbered the stages of a run of one round.
constexpr std::uint32_t k_staged_version = 4;

// The most models a state offers: one of each size a lifted gene or a
// chromosome can have.
constexpr std::uint64_t k_max_models =
    static_cast<std::uint64_t>(k_max_combined) * k_max_gene_length + 1;

// The settings text is extended with the transform count and the time limit, so a state resumes
// only under the same values.
std::string run_text(const search_options& s) {
  return settings_text(s) + " transforms=" + std::to_string(s.transforms) +
         " time_ns=" + std::to_string(s.time_limit.count());
}

void check(bool holds) {
  if (!holds) state_reader::fail();
}

// The model comes first and then how it was found; get_found_model reads them in that order.
void put_found_model(state_writer& out, const scored_model& m) {
  put_model(out, m);
  put_found_as(out, m.found_as);
}

scored_model get_found_model(state_reader& in) {
  scored_model m = get_model(in);
  m.found_as = get_found_as(in);
  return m;
}

}  // namespace

// This field order is the format: read_staged_state must take each field in the same order and
// width.
std::string write_staged_state(const staged_state& state,
                               const search_options& settings) {
  state_writer out;
  out.put(k_staged_version);
  out.put_text(run_text(settings));
  out.put<std::int32_t>(state.stage);
  out.put<std::uint8_t>(state.function);
  out.put<std::int64_t>(state.elapsed_ns);
  out.put<std::int64_t>(state.stage_end_ns);
  put_found_model(out, state.best);
  out.put<std::int64_t>(state.target_generation);
  out.put<std::int32_t>(state.passes);
  out.put<std::int64_t>(state.generations);
  out.put<std::uint8_t>(static_cast<std::uint8_t>(state.end));
  out.put(state.best_key);
  out.put<std::uint8_t>(state.out_of_time ? 1 : 0);
  out.put<std::uint64_t>(state.models.size());
  for (const scored_model& m : state.models) put_found_model(out, m);
  out.put_text(state.running);
  return std::move(out.bytes());
}

staged_state read_staged_state(std::string_view bytes,
                               const search_options& settings) {
  state_reader in(bytes);
  if (in.get<std::uint32_t>() != k_staged_version) {
    throw std::invalid_argument(
        "the saved state is of another version of the island search");
  }
  if (in.get_text() != run_text(settings)) {
    throw std::invalid_argument(
        "the saved state is of a search with other settings");
  }
  staged_state state;
  state.stage = in.get<std::int32_t>();
  // The stage runs from 0 up to the final-stage marker.
  check(state.stage >= 0 && state.stage <= staged_state::k_final_stage);
  state.function = in.get<std::uint8_t>();
  state.elapsed_ns = in.get<std::int64_t>();
  state.stage_end_ns = in.get<std::int64_t>();
  check(state.elapsed_ns >= 0 && state.stage_end_ns >= 0);
  state.best = get_found_model(in);
  check(state.best.size >= 0 &&
        static_cast<std::uint64_t>(state.best.size) < k_max_models);
  state.target_generation = static_cast<long>(in.get<std::int64_t>());
  state.passes = in.get<std::int32_t>();
  state.generations = static_cast<long>(in.get<std::int64_t>());
  check(state.target_generation >= -1 && state.passes >= 0 &&
        state.generations >= 0);
  const std::uint8_t end = in.get<std::uint8_t>();
  // End codes above time_limit are refused, so time_limit must stay the highest code a state can
  // hold.
  check(end <= static_cast<std::uint8_t>(search_end::time_limit));
  state.end = static_cast<search_end>(end);
  state.best_key = in.get<double>();
  const std::uint8_t late = in.get<std::uint8_t>();
  check(late <= 1);
  state.out_of_time = late == 1;
  const std::uint64_t count = in.get<std::uint64_t>();
  // The count is bounded before the loop, so a damaged count cannot drive a long read.
  check(count <= k_max_models);
  for (std::uint64_t k = 0; k < count; ++k) {
    state.models.push_back(get_found_model(in));
    const int size = state.models.back().size;
    check(size >= 0 && static_cast<std::uint64_t>(size) < k_max_models);
  }
  state.running = in.get_text();
  // Leftover bytes reject the state.
  check(in.done());
  // The target's search saves no result of searches before it.
  check(state.stage > 0 || (state.models.empty() && state.generations == 0));
  // check_staged_state checks only the models' form here. Their symbols are checked against the
  // inputs in resume.
  check_staged_state(state);
  return state;
}

// The generation is the stages' total plus the running search's saved generation. A final-stage
// state names no search.
resume_point resume_point_of(const std::string& bytes,
                             const search_options& settings) {
  const staged_state state = read_staged_state(bytes, settings);
  resume_point point;
  point.generation = state.generations;
  if (!state.running.empty())
    point.generation += saved_generation(state.running);
  if (state.stage == staged_state::k_final_stage) return point;
  if (state.function == staged_state::k_no_function) {
    point.search = "the target";
    return point;
  }
  // Each transform code maps to a label of the function searched; any other code fails the read.
  switch (static_cast<target_transform>(state.function)) {
    case target_transform::per_power:
      point.search = "y/m(x)";
      break;
    case target_transform::inverse:
      point.search = "1/y";
      break;
    case target_transform::square:
      point.search = "y^2";
      break;
    case target_transform::inverse_square:
      point.search = "1/y^2";
      break;
    case target_transform::logarithm:
      point.search = "ln|y|";
      break;
    default:
      state_reader::fail();
  }
  return point;
}

}  // namespace gepfit
