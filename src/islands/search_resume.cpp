/*
 * Saves the search's state and restores it. In save_state, every process writes each of its
 * islands as a separate text, the bytes are gathered, and rank 0 alone assembles a search_state
 * with the run-wide fields and hands the written bytes to the checkpoint. In load_state, each
 * process reads the whole saved state but loads only its own islands, indexed from
 * own_islands_.first. The gathered parts must therefore yield the islands in that same index
 * order.
 */
#include <string>
#include <vector>

#include "islands/internal/byte_codec.h"
#include "islands/internal/search_run.h"
#include "islands/internal/search_state.h"

// Saving the search's state at a migration point and going on from it.
namespace gepfit {

void search_run::save_state(int pass,
                            long pass_start,
                            const std::vector<char>& restart) {
  state_writer mine;
  for (const island& isle : islands_) {
    // Wrapping each island as one text lets rank 0 split the parts without knowing an island's
    // size.
    state_writer one;
    isle.save(one);
    mine.put_text(one.bytes());
  }
  const std::vector<std::string> parts = exchange_.gather(mine.bytes());
  if (exchange_.rank() != 0) return;
  search_state state(layout_, settings_.islands);
  std::size_t k = 0;
  for (const std::string& part : parts) {
    // at throws if more islands arrive than the settings allow.
    for (state_reader in(part); !in.done();)
      state.islands.at(k++) = in.get_text();
  }
  state.pass = pass;
  state.pass_start = pass_start;
  state.generation = generation_;
  state.polish_until = polish_until_;
  state.best_key = best_key_;
  state.best = result_.best;
  state.target_generation = result_.target_generation;
  state.restart = restart;
  state.have_champion = have_champion_;
  state.champion = champion_;
  state.champion_score = champion_score_;
  state.champion_coefficients = champion_coefficients_;
  state.have_migrants = have_migrants_;
  state.migrants = migrants_;
  state.migrant_scores = migrant_scores_;
  state.migrant_coefficients = migrant_coefficients_;
  links_.checkpoint(write_search_state(state, settings_));
}

void search_run::load_state() {
  search_state state(layout_, settings_.islands);
  // Throws when the saved state is of another version or other settings.
  read_search_state(links_.resume, settings_, state);
  for (int k = own_islands_.first; k < own_islands_.first + own_islands_.count;
       ++k) {
    state_reader in(state.islands[k]);
    local(k).load(in);
    // Bytes left over after an island's load mean its text does not fit that island.
    if (!in.done()) state_reader::fail();
  }
  // Kept for the run to go on from the saved pass, its start and its restart flags.
  resume_pass_ = state.pass;
  resume_pass_start_ = state.pass_start;
  resume_restart_ = state.restart;
  generation_ = state.generation;
  polish_until_ = state.polish_until;
  best_key_ = state.best_key;
  result_.best = state.best;
  result_.target_generation = state.target_generation;
  have_champion_ = state.have_champion;
  champion_.copy_from(state.champion, 0, 0);
  champion_score_ = state.champion_score;
  champion_coefficients_ = state.champion_coefficients;
  have_migrants_ = state.have_migrants;
  migrants_ = state.migrants;
  migrant_scores_ = state.migrant_scores;
  migrant_coefficients_ = state.migrant_coefficients;
}

}  // namespace gepfit
