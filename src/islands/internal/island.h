#ifndef GEPFIT_ISLANDS_INTERNAL_ISLAND_H_
#define GEPFIT_ISLANDS_INTERNAL_ISLAND_H_

#include <cstdint>
#include <vector>

#include "islands/internal/byte_codec.h"
#include "islands/internal/constant_tuning.h"
#include "islands/internal/island_random.h"
#include "islands/internal/model_memo.h"
#include "islands/internal/multigene.h"
#include "islands/internal/multigene_eval.h"
#include "islands/internal/multigene_operators.h"
#include "islands/search.h"

namespace gepfit {

// One population of the extended search with its own random stream. It
// evolves by tournament selection, keeping its best unchanged, and
// remembers its improvements and, for each size, its most accurate model.
class island {
 public:
  island(const search_options& settings,
         const multigene_layout& layout,
         const island_random& rng);

  // A new random population, scored. `generation` is when it starts.
  void restart(multigene_evaluator& evaluator, long generation);
  // One generation: select, vary, score what changed.
  void step(multigene_evaluator& evaluator, long generation);

  // The index of the best chromosome (smallest key, first on ties).
  int best() const { return best_; }
  const multigene_score& score(int i) const { return scores_[i]; }
  // Generations since the best last improved.
  long stagnation(long generation) const { return generation - improved_at_; }
  // The generation at which the best last improved.
  long improved_at() const { return improved_at_; }

  // Tunes the constants of up to `count` chromosomes by up to `steps`
  // Levenberg-Marquardt iterations each: those that no other beats in both
  // size and accuracy, smallest first, as a small model whose constant is a
  // little off may be the law. The tuner fits a sample of the rows; what it
  // gives is scored on every row by `evaluator`, and a chromosome tuned to
  // a smaller error takes the place of what it was. The island's best
  // improves at `generation` when one of them beats it.
  void tune_front(multigene_evaluator& evaluator,
                  constant_tuner& tuner,
                  int steps,
                  int count,
                  long generation);

  // Puts chromosome `from` of `source`, scored `score` with
  // `coefficients`, in place of this island's worst.
  void receive(const genome_pool& source,
               int from,
               const multigene_score& score,
               const double* coefficients);
  // Puts chromosome `from` of `source` in place of this island's worst as
  // one of the island's own: when it beats the island's best, it is an
  // improvement found at `generation`.
  void adopt(multigene_evaluator& evaluator,
             const genome_pool& source,
             int from,
             const multigene_score& score,
             const double* coefficients,
             long generation);
  const genome_pool& chromosomes() const { return current_; }
  const double* coefficients(int i) const;

  // Ends an epoch: an improvement left waiting (with a batch of rows, the
  // epoch's last one) is scored on every row by the exact path, or with
  // `on_batch` as the search ranks.
  void finish_epoch(multigene_evaluator& evaluator, bool on_batch = false);
  // The improvements found since the last call, oldest first, each scored
  // on every row by the exact path.
  std::vector<scored_model> take_improvements();

  // Scores again the models of by_size() that no smaller one beats, and
  // forgets the others: on every row by the exact path, so that what the
  // search reports of them is then what is printed and saved; or, with
  // `on_batch`, as the search ranks on the batch of rows now drawn, so that
  // every island's records compare and only those the run keeps need
  // scoring on every row.
  void rescore_records(multigene_evaluator& evaluator, bool on_batch = false);
  // For each size, the most accurate model seen (empty models where none);
  // ranked as the search ranks until rescore_records().
  const std::vector<scored_model>& by_size() const { return by_size_; }

  scored_model model_of(int i, long generation) const;
  // Chromosome i of `pool` scored on every row by the exact path.
  scored_model exact_model_of(multigene_evaluator& evaluator,
                              const genome_pool& pool,
                              int i,
                              long generation);
  // Chromosome i of `pool` scored as the search ranks.
  scored_model batch_model_of(multigene_evaluator& evaluator,
                              const genome_pool& pool,
                              int i,
                              long generation);

  const model_memo& memo() const { return memo_; }

  // The island's state between two epochs, all that its next epochs depend
  // on: its chromosomes with their scores, its random stream, its best and
  // the most accurate model of each size. Not its memo, which saves time
  // but changes no result. load() takes back what save() gave an island of
  // the same settings and throws std::invalid_argument on bytes that do
  // not fit.
  void save(state_writer& out) const;
  void load(state_reader& in);

 private:
  // Scores the changed chromosomes; with `report`, an improvement of the
  // island's best is recorded.
  void rescore(multigene_evaluator& evaluator,
               long generation,
               bool report = true);
  // Before a generation: scores everything again when the batch of rows
  // changed, and the migrants that came scored on other rows.
  void rescore_stale(multigene_evaluator& evaluator, long generation);
  // Puts a chromosome in place of the worst; returns its index.
  int replace_worst(const genome_pool& source,
                    int from,
                    const multigene_score& score,
                    const double* coefficients);
  // Keeps chromosome i's model for its size when it is the most accurate
  // of that size so far.
  void remember_size(int i, long generation);
  // Finds the best chromosome, and records it when it improves on the
  // island's best.
  void find_best(multigene_evaluator& evaluator, long generation);
  int tournament();

  const search_options& settings_;
  const multigene_layout& layout_;
  island_random rng_;
  genome_pool current_;
  genome_pool next_;
  std::vector<multigene_score> scores_;
  std::vector<multigene_score> next_scores_;
  std::vector<double> coefficients_;
  std::vector<double> next_coefficients_;
  std::vector<char> changed_;
  model_memo memo_;
  genome_pool trial_;  // a chromosome being tuned
  std::vector<double> trial_coefficients_;
  int best_ = 0;
  double best_key_ = 0.0;
  long improved_at_ = 0;
  std::vector<scored_model> improvements_;
  std::vector<scored_model> by_size_;
  genome_pool by_size_chromosomes_;  // the chromosome of each by_size_ model
  // With a batch of rows: the draw the scores are of, migrants scored on
  // other rows, and the epoch's last improvement, waiting for its exact
  // score.
  long batch_seen_ = 0;
  bool migrant_scores_stale_ = false;
  genome_pool waiting_;
  long waiting_generation_ = -1;
};

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_ISLAND_H_
