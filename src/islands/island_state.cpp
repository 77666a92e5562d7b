#include <algorithm>
#include <cstdint>

#include "islands/internal/island.h"

namespace gepfit {

void island::save(byte_writer& out) const {
  out.put_vector(current_.bytes);
  out.put_vector(current_.numbers);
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
  out.put<std::int64_t>(stale_ ? 1 : 0);
}

void island::load(byte_reader& in) {
  in.get_exactly(current_.bytes);
  in.get_exactly(current_.numbers);
  for (multigene_score& s : scores_) s = get_score(in);
  in.get_exactly(coefficients_);
  const auto state = in.get<island_random::state_type>();
  if (state == island_random::state_type{}) byte_reader::fail();
  rng_ = island_random(state);
  const std::int64_t best = in.get<std::int64_t>();
  if (best < 0 || best >= current_.size) byte_reader::fail();
  best_ = static_cast<int>(best);
  best_key_ = in.get<double>();
  improved_at_ = static_cast<long>(in.get<std::int64_t>());
  for (scored_model& m : by_size_) m = get_model(in);
  in.get_exactly(by_size_chromosomes_.bytes);
  in.get_exactly(by_size_chromosomes_.numbers);
  batch_seen_ = static_cast<long>(in.get<std::int64_t>());
  stale_ = in.get<std::int64_t>() != 0;
  // A state is saved between epochs, when no improvement waits for its
  // exact score.
  waiting_generation_ = -1;
  improvements_.clear();
  std::fill(changed_.begin(), changed_.end(), 1);
}

}  // namespace gepfit
