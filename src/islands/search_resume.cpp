#include <omp.h>

#include <exception>
#include <string>
#include <vector>

#include "islands/internal/byte_codec.h"
#include "islands/internal/pareto_front.h"
#include "islands/internal/search_run.h"
#include "islands/internal/search_state.h"

// Saving the search's state at a migration point and going on from it, and
// the front of every process's islands.
namespace gepfit {

void search_run::save_state(int pass,
                            long pass_start,
                            const std::vector<char>& restart) {
  state_writer mine;
  for (const island& isle : islands_) {
    state_writer one;
    isle.save(one);
    mine.put_text(one.bytes());
  }
  const std::vector<std::string> parts = exchange_.gather(mine.bytes());
  if (exchange_.rank() != 0) return;
  search_state state(layout_, settings_.islands);
  std::size_t k = 0;
  for (const std::string& part : parts) {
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
  read_search_state(links_.resume, settings_, state);
  for (int k = own_islands_.first; k < own_islands_.first + own_islands_.count;
       ++k) {
    state_reader in(state.islands[k]);
    local(k).load(in);
    if (!in.done()) state_reader::fail();
  }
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

void search_run::rescore_records() {
  const int n = static_cast<int>(islands_.size());
  std::vector<std::exception_ptr> errors(static_cast<std::size_t>(n));
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads_)
  for (int k = 0; k < n; ++k) {
    try {
      islands_[k].rescore_records(tools_[omp_get_thread_num()]->evaluator);
    } catch (...) {
      errors[k] = std::current_exception();
    }
  }
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
}

std::vector<scored_model> search_run::front() {
  rescore_records();
  state_writer mine;
  for (const island& isle : islands_) {
    for (const scored_model& m : isle.by_size()) put_model(mine, m);
  }
  const std::vector<std::string> parts = exchange_.gather(mine.bytes());
  if (exchange_.rank() != 0) return {};
  std::vector<std::vector<scored_model>> lists;
  for (const std::string& part : parts) {
    for (state_reader in(part); !in.done();) {
      lists.emplace_back(
          static_cast<std::size_t>(layout_.genes * layout_.gene_symbols() + 1));
      for (scored_model& m : lists.back()) m = get_model(in);
    }
  }
  std::vector<const std::vector<scored_model>*> by_size;
  for (const std::vector<scored_model>& list : lists) by_size.push_back(&list);
  return pareto_front(by_size, result_.best);
}

}  // namespace gepfit
