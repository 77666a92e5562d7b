/*
 * Writes one island's whole state to a state_writer and reads it back field by field in the same
 * order, so save and load must change together. Load checks each field as it reads it and reports
 * anything out of range through state_reader::fail. It then resets the per-epoch bookkeeping that
 * save never writes. Load fills scores_ and by_size_ in place, so the island must already have
 * been built with the sizes the saved one had.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "islands/internal/island.h"
#include "islands/internal/state_checks.h"

namespace gepfit {

void island::save(state_writer& out) const {
  out.put_vector(current_.bytes);
  out.put_vector(current_.numbers);
  // No count is written: load reads back exactly as many scores as scores_ already holds.
  for (const multigene_score& s : scores_) put_score(out, s);
  out.put_vector(coefficients_);
  out.put(rng_.state());
  out.put<std::int64_t>(best_);
  out.put(best_key_);
  out.put<std::int64_t>(improved_at_);
  for (const scored_model& m : by_size_) put_model(out, m);
  out.put_vector(by_size_chromosomes_.bytes);
  out.put_vector(by_size_chromosomes_.numbers);
  out.put<std::int64_t>(batch_seen_);
  // The flag goes out as a 64-bit 0 or 1, the only two values load accepts.
  out.put<std::int64_t>(migrant_scores_stale_ ? 1 : 0);
}

void island::load(state_reader& in) {
  in.get_exactly(current_.bytes);
  in.get_exactly(current_.numbers);
  check_chromosomes(current_);
  for (multigene_score& s : scores_) {
    s = get_score(in);
    check_score(s, layout_);
  }
  in.get_exactly(coefficients_);
  const auto state = in.get<island_random::state_type>();
  if (state == island_random::state_type{}) {
    state_reader::fail("an island's random state is zero");
  }
  rng_ = island_random(state);
  const std::int64_t best = in.get<std::int64_t>();
  // The saved index must name a chromosome of current_: with a size of 100, 0 to 99 pass and 100
  // fails.
  if (best < 0 || best >= current_.size) {
    state_reader::fail("an island's best chromosome " + std::to_string(best) +
                       " is not one of its " + std::to_string(current_.size));
  }
  best_ = static_cast<int>(best);
  best_key_ = in.get<double>();
  if (std::isnan(best_key_)) {
    state_reader::fail("an island's best key is not a number");
  }
  improved_at_ = static_cast<long>(in.get<std::int64_t>());
  check_generation(improved_at_, 0);
  // As with scores_, load reads one model for each element by_size_ already has.
  for (scored_model& m : by_size_) m = get_model(in);
  in.get_exactly(by_size_chromosomes_.bytes);
  in.get_exactly(by_size_chromosomes_.numbers);
  // The models by size and their chromosomes are checked against each other only once both have
  // been read.
  check_sizes(by_size_, by_size_chromosomes_);
  batch_seen_ = static_cast<long>(in.get<std::int64_t>());
  // The version of a draw of rows: its generation + 1, 0 for none.
  if (batch_seen_ < 0 || batch_seen_ > k_most_generations + 1) {
    state_reader::fail("an island's draw of rows out of range");
  }
  const std::int64_t stale = in.get<std::int64_t>();
  if (stale != 0 && stale != 1) state_reader::fail("a flag other than 0 or 1");
  migrant_scores_stale_ = stale == 1;
  // A state is saved between epochs, when no improvement waits for its
  // exact score.
  waiting_generation_ = -1;
  improvements_.clear();
  // Which chromosomes changed is not saved, so after a load every entry of changed_ is set to 1.
  std::fill(changed_.begin(), changed_.end(), 1);
}

}  // namespace gepfit
