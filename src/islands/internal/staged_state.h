#ifndef GEPFIT_ISLANDS_INTERNAL_STAGED_STATE_H_
#define GEPFIT_ISLANDS_INTERNAL_STAGED_STATE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "islands/search.h"

namespace gepfit {

// Where the whole extended search stands when it saves its state: which of
// its searches runs (its stage, as staged_run.h numbers them;
// k_final_stage once all are done and only the final choice is left), what
// the searches before it found, and the running search's own state at its
// last migration point (empty at its start).
struct staged_state {
  static constexpr int k_final_stage = 1 << 20;
  static constexpr std::uint8_t k_no_function = 0xff;

  int stage = 0;
  // The function of the target the stage searches (a target_transform),
  // or k_no_function for the target itself: for the message a resumed run
  // prints.
  std::uint8_t function = k_no_function;
  std::int64_t elapsed_ns = 0;    // the clock time the run had used
  std::int64_t stage_end_ns = 0;  // when the stage's time ends; 0: no limit
  // What the searches before the stage found: the best, when it first met
  // the target, the passes and generations they ran, how the target's own
  // search ended, the key of the best, whether the clock ran out.
  scored_model best;
  long target_generation = -1;
  int passes = 0;
  long generations = 0;
  search_end end = search_end::generation_limit;
  double best_key = 0.0;
  bool out_of_time = false;
  // Every model offered so far (rank 0's): the most accurate of each size
  // while searches remain, the front once they are done.
  std::vector<scored_model> models;
  std::string running;  // the stage's search's state, or empty
};

// The state's bytes, which begin with every setting that decides the run
// (the time limit and the functions of the target among them), so that a
// state is never read into a run of other settings.
std::string write_staged_state(const staged_state& state,
                               const search_options& settings);

// Reads them back; throws std::invalid_argument, saying why, for bytes of
// another version or of other settings, or damaged ones.
staged_state read_staged_state(std::string_view bytes,
                               const search_options& settings);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_STAGED_STATE_H_
