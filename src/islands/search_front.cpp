#include <omp.h>

#include <string>
#include <vector>

#include "islands/internal/byte_codec.h"
#include "islands/internal/exact_refit.h"
#include "islands/internal/pareto_front.h"
#include "islands/internal/search_run.h"
#include "islands/internal/side_by_side.h"

// The run's front: every island's records of size, scored exactly, gathered
// from every process onto rank 0.
namespace gepfit {

void search_run::rescore_records(bool on_batch) {
  side_by_side(static_cast<int>(islands_.size()), threads_, [&](int k) {
    islands_[k].rescore_records(tools_[omp_get_thread_num()]->evaluator,
                                on_batch);
  });
}

std::vector<scored_model> search_run::front() {
  // On a batch of rows, the islands' records are first weighed on the
  // batch, and only the front of them all is scored on every row: the
  // same few models, whichever process holds them, at a cost that does
  // not grow with the islands.
  const bool on_batch = batch_.active();
  rescore_records(on_batch);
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
  std::vector<scored_model> members = pareto_front(by_size, result_.best);
  if (on_batch && scoring_ == scoring::exact) {
    members = refit_front(std::move(members), settings_, data_, threads_);
  }
  return members;
}

}  // namespace gepfit
