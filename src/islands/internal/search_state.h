#ifndef GEPFIT_ISLANDS_INTERNAL_SEARCH_STATE_H_
#define GEPFIT_ISLANDS_INTERNAL_SEARCH_STATE_H_

#include <string>
#include <string_view>
#include <vector>

#include "islands/internal/multigene.h"
#include "islands/internal/multigene_eval.h"
#include "islands/search.h"

namespace gepfit {

// Where a search stands at a migration point, besides its islands: all
// that the search needs to go on as if it had never stopped.
struct search_state {
  // Sized for `count` islands of `layout`.
  search_state(const multigene_layout& layout, int count)
      : restart(static_cast<std::size_t>(count)),
        champion(layout, 1),
        champion_coefficients(static_cast<std::size_t>(layout.genes) + 1),
        migrants(layout, count),
        migrant_scores(restart.size()),
        migrant_coefficients(restart.size() * champion_coefficients.size()),
        islands(restart.size()) {}

  int pass = 0;
  long pass_start = 0;
  long generation = 0;
  long polish_until = -1;
  double best_key = 0.0;
  scored_model best;
  long target_generation = -1;
  std::vector<char> restart;  // the islands that restart next epoch
  bool have_champion = false;
  genome_pool champion;
  multigene_score champion_score;
  std::vector<double> champion_coefficients;
  bool have_migrants = false;
  genome_pool migrants;
  std::vector<multigene_score> migrant_scores;
  std::vector<double> migrant_coefficients;
  std::vector<std::string> islands;  // each island's saved state, in order
};

// The settings that decide the result of one search of the target or of
// a function of it, every number exactly; not the thread count, nor
// whether scores are reused.
std::string settings_text(const search_options& settings);

// The state's bytes, which begin with the settings that decide a run, so
// that a state is never read into a search of other settings.
std::string write_search_state(const search_state& state,
                               const search_options& settings);
// Reads them back into `state`, which holds the settings' sizes; throws
// std::invalid_argument, saying why, for bytes of other settings or
// damaged ones.
void read_search_state(std::string_view bytes,
                       const search_options& settings,
                       search_state& state);

// The generation at which a state's search goes on; throws
// std::invalid_argument for bytes that tell none.
long saved_generation(std::string_view bytes);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_INTERNAL_SEARCH_STATE_H_
