/*
 * An island of the search: a population of chromosomes with their scores and fitted coefficients,
 * bred one generation at a time. step rescores whatever is stale, keeps the best in slot 0, fills
 * the other slots from tournaments, recombination and variation, swaps the buffers and scores only
 * the chromosomes whose changed_ flag is set. Along the way, remember_size keeps the most accurate
 * model of each size, and find_best records improvements. Migrants replace the worst chromosome; a
 * new batch_version of the evaluator makes every score stale, and improvements found on a batch
 * wait until finish_epoch.
 */
#include "islands/internal/island.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "islands/internal/pareto_front.h"

namespace gepfit {

// Coefficients take genes + 1 values per chromosome, which is the stride used throughout. by_size_
// has one slot for each size from 0 to genes * gene_symbols(); with 3 genes and gene_symbols() of
// 20 that is 61 slots. changed_ starts at 1 so that the first rescore scores everyone.
island::island(const search_options& settings,
               const multigene_layout& layout,
               const island_random& rng)
    : settings_(settings),
      layout_(layout),
      rng_(rng),
      current_(layout, settings.popsize),
      next_(layout, settings.popsize),
      scores_(static_cast<std::size_t>(settings.popsize)),
      next_scores_(scores_.size()),
      coefficients_(scores_.size() * (layout.genes + 1)),
      next_coefficients_(coefficients_.size()),
      changed_(scores_.size(), 1),
      memo_(layout, memo_capacity(settings.popsize)),
      trial_(layout, 1),
      trial_coefficients_(static_cast<std::size_t>(layout.genes) + 1),
      by_size_(
          static_cast<std::size_t>(layout.genes * layout.gene_symbols() + 1)),
      by_size_chromosomes_(layout, static_cast<int>(by_size_.size())),
      waiting_(layout, 1) {}

const double* island::coefficients(int i) const {
  return coefficients_.data() +
         static_cast<std::size_t>(i) * (layout_.genes + 1);
}

scored_model island::model_of(int i, long generation) const {
  const multigene_score& s = scores_[i];
  return {make_model(current_, i, coefficients(i), s.error), s.error, s.size,
          generation, std::nullopt};
}

// Writes its coefficients into trial_coefficients_, the scratch that batch_model_of and tune_front
// also use, so the model is built before any other call overwrites them.
scored_model island::exact_model_of(multigene_evaluator& evaluator,
                                    const genome_pool& pool,
                                    int i,
                                    long generation) {
  const multigene_score s = evaluator.score_exact(pool, i, settings_.parsimony,
                                                  trial_coefficients_.data());
  return {make_model(pool, i, trial_coefficients_.data(), s.error), s.error,
          s.size, generation, std::nullopt};
}

scored_model island::batch_model_of(multigene_evaluator& evaluator,
                                    const genome_pool& pool,
                                    int i,
                                    long generation) {
  const multigene_score s =
      evaluator.score(pool, i, settings_.parsimony, trial_coefficients_.data());
  return {make_model(pool, i, trial_coefficients_.data(), s.error), s.error,
          s.size, generation, std::nullopt};
}

void island::restart(multigene_evaluator& evaluator, long generation) {
  for (int i = 0; i < current_.size; ++i) {
    randomize_chromosome(current_, i, rng_);
  }
  // An infinite best_key_ makes rescore's find_best count the new population's best as an
  // improvement. The memo is cleared, so no score from before the restart is reused.
  std::fill(changed_.begin(), changed_.end(), 1);
  best_key_ = std::numeric_limits<double>::infinity();
  improved_at_ = generation;
  memo_.clear();
  batch_seen_ = evaluator.batch_version();
  migrant_scores_stale_ = false;
  rescore(evaluator, generation);
}

void island::rescore_stale(multigene_evaluator& evaluator, long generation) {
  // Keys computed on other rows compare with none of the new ones. So every chromosome is rescored
  // without reporting, and best_key_ is reset to the new best rather than taking a minimum.
  if (evaluator.batch_version() != batch_seen_) {
    // Scores of other rows compare with none of the new ones.
    batch_seen_ = evaluator.batch_version();
    memo_.clear();
    std::fill(changed_.begin(), changed_.end(), 1);
    rescore(evaluator, generation, false);
    best_key_ = scores_[best_].key;
  } else if (migrant_scores_stale_) {
    rescore(evaluator, generation, false);
    best_key_ = std::min(best_key_, scores_[best_].key);
  }
  migrant_scores_stale_ = false;
}

void island::rescore(multigene_evaluator& evaluator,
                     long generation,
                     bool report) {
  const std::size_t stride = layout_.genes + 1;
  for (int i = 0; i < current_.size; ++i) {
    if (!changed_[i]) continue;
    double* coefficients = coefficients_.data() + i * stride;
    // A memo hit copies both the score and the coefficients, so a chromosome seen before costs no
    // evaluation.
    const model_memo::entry* seen =
        settings_.reuse_scores ? memo_.find(current_, i) : nullptr;
    if (seen != nullptr) {
      scores_[i] = seen->score;
      std::copy(seen->coefficients.begin(), seen->coefficients.end(),
                coefficients);
    } else {
      scores_[i] =
          evaluator.score(current_, i, settings_.parsimony, coefficients);
      if (settings_.reuse_scores) memo_.remember(scores_[i], coefficients);
    }
    remember_size(i, generation);
  }
  std::fill(changed_.begin(), changed_.end(), 0);
  // Only a reporting rescore may record an improvement; the other path just relocates best_, with
  // ties keeping the lowest index.
  if (report) {
    find_best(evaluator, generation);
  } else {
    best_ = 0;
    for (int i = 1; i < current_.size; ++i) {
      if (scores_[i].key < scores_[best_].key) best_ = i;
    }
  }
}

void island::remember_size(int i, long generation) {
  const multigene_score& s = scores_[i];
  // A NaN error never enters the records. An empty coefficient list marks an unfilled slot, and a
  // tie keeps the earlier model.
  if (std::isnan(s.error)) return;
  scored_model& kept = by_size_[s.size];
  if (kept.model.coefficients.empty() || s.error < kept.error) {
    kept = model_of(i, generation);
    by_size_chromosomes_.copy_from(current_, i, s.size);
  }
}

void island::find_best(multigene_evaluator& evaluator, long generation) {
  best_ = 0;
  for (int i = 1; i < current_.size; ++i) {
    if (scores_[i].key < scores_[best_].key) best_ = i;
  }
  // Only a key strictly below best_key_ counts as an improvement. On a batch, waiting_ keeps just
  // the latest one, overwriting any earlier improvement of the epoch.
  if (scores_[best_].key < best_key_) {
    best_key_ = scores_[best_].key;
    improved_at_ = generation;
    if (evaluator.batched()) {
      // Scoring every row is worth a generation on a batch: only the
      // epoch's last improvement is.
      waiting_.copy_from(current_, best_, 0);
      waiting_generation_ = generation;
    } else {
      improvements_.push_back(
          exact_model_of(evaluator, current_, best_, generation));
    }
  }
}

void island::finish_epoch(multigene_evaluator& evaluator, bool on_batch) {
  // A negative waiting_generation_ means nothing is waiting; resetting it to -1 afterwards means
  // the same improvement is never reported twice.
  if (waiting_generation_ < 0) return;
  improvements_.push_back(
      on_batch ? batch_model_of(evaluator, waiting_, 0, waiting_generation_)
               : exact_model_of(evaluator, waiting_, 0, waiting_generation_));
  waiting_generation_ = -1;
}

void island::rescore_records(multigene_evaluator& evaluator, bool on_batch) {
  // Only the records that front_steps picks are scored again; empty slots pass NaN. A record may
  // change size when rescored, so it lands in settled at its new size, where two that meet keep
  // the lower error. Every other record is dropped.
  std::vector<scored_model> settled(by_size_.size());
  const std::vector<std::size_t> front =
      front_steps(by_size_.size(), [&](std::size_t k) {
        return by_size_[k].model.coefficients.empty()
                   ? std::numeric_limits<double>::quiet_NaN()
                   : by_size_[k].error;
      });
  for (const std::size_t k : front) {
    const int i = static_cast<int>(k);
    scored_model m =
        on_batch ? batch_model_of(evaluator, by_size_chromosomes_, i,
                                  by_size_[k].generation)
                 : exact_model_of(evaluator, by_size_chromosomes_, i,
                                  by_size_[k].generation);
    if (std::isnan(m.error)) continue;
    scored_model& kept = settled[m.size];
    if (kept.model.coefficients.empty() || m.error < kept.error) {
      kept = std::move(m);
    }
  }
  by_size_ = std::move(settled);
}

void island::tune_front(multigene_evaluator& evaluator,
                        constant_tuner& tuner,
                        int steps,
                        int count,
                        long generation) {
  // The population's front: by size, each chromosome more accurate than
  // every smaller one.
  std::vector<int> order(static_cast<std::size_t>(current_.size));
  for (int i = 0; i < current_.size; ++i) order[i] = i;
  // The stable sort keeps equal sizes in index order, so the front, and the order in which it is
  // tuned, does not depend on the sort.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return scores_[a].size < scores_[b].size;
  });
  const std::vector<std::size_t> front = front_steps(
      order.size(), [&](std::size_t k) { return scores_[order[k]].error; });
  int tuned = 0;
  for (const std::size_t k : front) {
    const int i = order[k];
    // count limits the successful tunings, not the attempts: a chromosome the tuner refuses does
    // not use up the count.
    if (tuned == count) break;
    trial_.copy_from(current_, i, 0);
    if (!tuner.tune(trial_, 0, steps)) continue;
    ++tuned;
    const multigene_score s = evaluator.score(trial_, 0, settings_.parsimony,
                                              trial_coefficients_.data());
    // The tuned chromosome replaces the original only when its error is strictly lower; a NaN
    // error fails this test.
    if (!(s.error < scores_[i].error)) continue;
    current_.copy_from(trial_, 0, i);
    scores_[i] = s;
    std::copy(trial_coefficients_.begin(), trial_coefficients_.end(),
              coefficients_.data() + i * (layout_.genes + 1));
    remember_size(i, generation);
  }
  find_best(evaluator, generation);
}

// Draws settings_.tournament indices with replacement, and a tie keeps the earlier draw. A setting
// of 1 or less is a single random pick.
int island::tournament() {
  int winner = rng_.index_below(current_.size);
  for (int k = 1; k < settings_.tournament; ++k) {
    const int rival = rng_.index_below(current_.size);
    if (scores_[rival].key < scores_[winner].key) winner = rival;
  }
  return winner;
}

void island::step(multigene_evaluator& evaluator, long generation) {
  // The stale scores belong to the previous generation, so their records carry generation - 1.
  rescore_stale(evaluator, generation - 1);
  const std::size_t stride = layout_.genes + 1;
  // Copying the score and coefficients with the chromosome, and clearing its flag, lets a child
  // that is neither recombined nor varied skip scoring.
  const auto take = [&](int from, int to) {
    next_.copy_from(current_, from, to);
    next_scores_[to] = scores_[from];
    std::copy_n(coefficients_.data() + from * stride, stride,
                next_coefficients_.data() + to * stride);
    changed_[to] = 0;
  };
  take(best_, 0);  // the best goes on unchanged
  // Slots are paired from 1. With popsize 4 the pairs are (1,2) and then 3 alone, which is only
  // varied; with popsize 5 they are (1,2) and (3,4).
  for (int i = 1; i < current_.size; i += 2) {
    const bool pair = i + 1 < current_.size;
    take(tournament(), i);
    if (pair) take(tournament(), i + 1);
    if (pair && recombine_pair(next_, i, i + 1, settings_.rates, rng_)) {
      changed_[i] = changed_[i + 1] = 1;
    }
    for (int j = i; j < i + (pair ? 2 : 1); ++j) {
      if (vary_chromosome(next_, j, settings_.rates, rng_)) changed_[j] = 1;
    }
  }
  std::swap(current_, next_);
  std::swap(scores_, next_scores_);
  std::swap(coefficients_, next_coefficients_);
  rescore(evaluator, generation);
}

int island::replace_worst(const genome_pool& source,
                          int from,
                          const multigene_score& score,
                          const double* coefficients) {
  int worst = 0;
  for (int i = 1; i < current_.size; ++i) {
    // The >= makes ties pick the highest index. The flag and migrant_scores_stale_ make
    // rescore_stale score the newcomer on the island's own rows before the next generation.
    if (scores_[i].key >= scores_[worst].key) worst = i;
  }
  current_.copy_from(source, from, worst);
  scores_[worst] = score;
  // Scored on a batch of rows, its score may be of rows this island no
  // longer ranks on: it is scored again before the next generation.
  changed_[worst] = 1;
  migrant_scores_stale_ = true;
  const std::size_t stride = layout_.genes + 1;
  std::copy_n(coefficients, stride, coefficients_.data() + worst * stride);
  return worst;
}

void island::receive(const genome_pool& source,
                     int from,
                     const multigene_score& score,
                     const double* coefficients) {
  const int worst = replace_worst(source, from, score, coefficients);
  // best_ can move to the migrant, but improved_at_ is untouched.
  if (score.key < scores_[best_].key) best_ = worst;
  // A migrant is no improvement of the island's own: it neither restarts
  // the count of stagnant generations nor reports anything.
  best_key_ = std::min(best_key_, score.key);
}

void island::adopt(multigene_evaluator& evaluator,
                   const genome_pool& source,
                   int from,
                   const multigene_score& score,
                   const double* coefficients,
                   long generation) {
  // Unlike receive, the adopted chromosome enters the size records, and find_best may report it as
  // an improvement at `generation`.
  const int i = replace_worst(source, from, score, coefficients);
  remember_size(i, generation);
  find_best(evaluator, generation);
}

std::vector<scored_model> island::take_improvements() {
  std::vector<scored_model> taken;
  // Swapping hands over the list and leaves improvements_ empty for the next epoch.
  taken.swap(improvements_);
  return taken;
}

}  // namespace gepfit
