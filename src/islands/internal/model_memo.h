#ifndef GEPFIT_ISLANDS_INTERNAL_MODEL_MEMO_H_
#define GEPFIT_ISLANDS_INTERNAL_MODEL_MEMO_H_

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "expr/symbol_classes.h"
#include "islands/internal/multigene.h"
#include "islands/internal/multigene_eval.h"

namespace gepfit {

// The scores of the models an island has met. Two chromosomes that
// express the same model (the same open reading frames, whose constants
// read the same numbers) score the same bits, so a child that differs
// from a scored chromosome only where nothing is expressed costs a
// look-up. Forgets everything when it holds `capacity` models.
// The models an island's memo holds before it forgets: a few generations'
// worth, a power of two.
std::size_t memo_capacity(int popsize);

class model_memo {
 public:
  model_memo(const multigene_layout& layout, std::size_t capacity);

  struct entry {
    multigene_score score;
    std::vector<double> coefficients;
  };

  // The entry of the model chromosome i of `pool` expresses, or null; the
  // model stays in mind for remember().
  const entry* find(const genome_pool& pool, int i);
  // Keeps the score of the model the last find() looked for.
  void remember(const multigene_score& score, const double* coefficients);

  // Forgets every model: their scores are of rows no longer ranked on.
  void clear() { entries_.clear(); }

  std::size_t capacity() const { return capacity_; }

  // The most bytes a memo of `capacity` models of `layout` holds: each
  // entry's signature, score and coefficients, and the hash table's share.
  static double bytes(const multigene_layout& layout, std::size_t capacity);

 private:
  const multigene_layout& layout_;
  symbol_classes classes_;
  std::size_t capacity_;
  std::string signature_;
  std::unordered_map<std::string, entry> entries_;
};

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_MODEL_MEMO_H_
