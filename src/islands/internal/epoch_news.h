#ifndef GEPFIT_ISLANDS_INTERNAL_EPOCH_NEWS_H_
#define GEPFIT_ISLANDS_INTERNAL_EPOCH_NEWS_H_

#include <string>
#include <vector>

#include "islands/internal/island.h"
#include "islands/internal/multigene.h"
#include "islands/internal/multigene_eval.h"
#include "islands/search.h"

namespace gepfit {

// What the processes of a search tell each other at the end of an epoch,
// for every island: the generations it ran, when its best last improved,
// its best chromosome with score and coefficients, and the improvements
// it found; and whether any process was asked to stop or ran out of
// time. Every process
// reads the same news, so each takes the same decisions.
class epoch_news {
 public:
  epoch_news(const multigene_layout& layout, int islands);

  // This process's part: `local` are islands first, first + 1, ..., which
  // ran `ran[i]` generations each. Takes their improvements.
  // `asked` says that this process's caller asked it to stop, `out_of_time`
  // that its clock ran out.
  static std::string write(std::vector<island>& local,
                           int first,
                           const std::vector<long>& ran,
                           bool asked,
                           bool out_of_time);
  // Reads every process's part, in rank order; together they must tell
  // of every island once, in order.
  void read(const std::vector<std::string>& parts);

  const genome_pool& bests() const { return bests_; }  // island k's in slot k
  const multigene_score& score(int k) const { return scores_[k]; }
  const double* coefficients(int k) const {
    return coefficients_.data() + static_cast<std::size_t>(k) * stride_;
  }
  long improved_at(int k) const { return improved_at_[k]; }
  // The generations that every island ran.
  long fewest_run() const;
  // Every island's improvements, island by island; taken by the caller.
  std::vector<std::vector<scored_model>>& improvements() {
    return improvements_;
  }
  // Whether any process was asked to stop or ran out of time; whether
  // any was asked to, which makes the stop an interruption on every one.
  bool stop() const { return stop_; }
  bool asked_to_stop() const { return asked_; }

 private:
  std::size_t stride_;
  genome_pool bests_;
  std::vector<multigene_score> scores_;
  std::vector<double> coefficients_;
  std::vector<long> improved_at_;
  std::vector<long> ran_;
  std::vector<std::vector<scored_model>> improvements_;
  bool stop_ = false;
  bool asked_ = false;
};

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_EPOCH_NEWS_H_
