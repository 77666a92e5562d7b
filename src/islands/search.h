#ifndef GEPFIT_ISLANDS_SEARCH_H_
#define GEPFIT_ISLANDS_SEARCH_H_

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "expr/limits.h"
#include "islands/island_exchange.h"
#include "kernels/columns.h"
#include "kernels/least_squares.h"
#include "kernels/stop_request.h"
#include "model/linear_model.h"
#include "model/target_function.h"

namespace gepfit {

// The most islands a search evolves; stream k_max_islands of the seed is
// the constant tuning's sample, apart from every island's.
constexpr int k_max_islands = 64;

// The values a whole-number option of the search may take.
struct option_range {
  int low;
  int high;
  bool contains(long v) const { return v >= low && v <= high; }
};

inline constexpr option_range k_genes_range{1, k_max_combined};
inline constexpr option_range k_islands_range{1, k_max_islands};
inline constexpr option_range k_constants_range{0, 100};
inline constexpr option_range k_tune_steps_range{0, 1000};
inline constexpr option_range k_transforms_range{0, 5};

// The longest time limit a search takes: a year, so that its deadline stays
// far within the clock's range.
inline constexpr std::chrono::seconds k_longest_time_limit{31'536'000};

// How often each operator of the search acts: per symbol for the
// mutations, per chromosome (or pair, for recombination) for the others.
struct variation_rates {
  double mutation = 0.0;  // per symbol and domain index; 0: two a chromosome
  double inversion = 0.1;
  double is_transposition = 0.1;
  double ris_transposition = 0.1;
  double gene_transposition = 0.1;
  double one_point = 0.3;
  double two_point = 0.3;
  double gene_recombination = 0.1;
  double domain_inversion = 0.1;
  double domain_transposition = 0.1;
  double constant_mutation = 0.3;  // one number of the chromosome changes
};

// The options of the island search. Every default is the recommended one;
// the ranges above bound the whole-number ones.
struct search_options {
  int genes = 6;         // per chromosome, k_genes_range
  int head = 6;          // symbols of each gene's head, at least 1
  int constants = 10;    // numbers per gene, k_constants_range; 0: none
  int islands = 4;       // k_islands_range; never tied to the threads
  int popsize = 200;     // per island
  long max_iter = 2000;  // generations of the whole run; negative: no limit
  // Passes at most; 0 for no limit. A pass that stagnates (see patience)
  // ends, and the next starts every island afresh, the best chromosome so
  // far handed to the first; the run ends by stagnation only when the last
  // pass allowed stagnates.
  int npass = 0;
  // The wall-clock time the search may take from its start, checked
  // between generations; zero for none. A run without one gives the same
  // result for a seed every time; one with it ends where the clock says.
  std::chrono::nanoseconds time_limit{0};
  double r2_target = 0.99999;
  int threads = 1;
  int seed = 8888;
  int migration_interval = 20;  // generations between migrations
  int tournament = 4;
  int restart_after = 300;  // generations an island may stagnate
  double parsimony = 0.03;  // weight of a model's size on its error
  // Once the best model beats the target, the search goes on for this many
  // generations, so that a smaller or more accurate one can take its place.
  int polish = 200;
  // A pass ends when the best has not improved for this many of its
  // generations (island restarts and all); 0 for never.
  int patience = 600;
  // At every migration each island tunes the constants of this many of its
  // chromosomes, the front of size against accuracy, by up to tune_steps
  // (k_tune_steps_range) Levenberg-Marquardt iterations each; 0 turns the
  // tuning off.
  int tune_count = 4;
  int tune_steps = 20;
  // When the search of the target itself ends without an exact law (one
  // that leaves at most 1e-20 of its variance), up to this many searches
  // of a function of the target follow (k_transforms_range): y / m(x), m
  // the whole powers of the data's product-of-powers fit, then 1/y, y²,
  // 1/y² and ln|y|, in that order, each where the data suit it and the
  // function sets can write its inverse (target_transform.h). Each model
  // z = c0 + c1 g1 + ... of T(y) they find is offered as y = a + b F(z),
  // F the inverse of T, scored on y. The target's own search then has
  // half of the generations (max_iter) and half of the time, and the
  // others share what it leaves; 0 keeps the target's search alone.
  int transforms = 5;
  // The whole exponents of the inputs in m(x), the product of their powers
  // that has the target's unit, when the data's units give one: y / m(x)
  // is then searched too, first among the functions of the target and
  // beside the limit above. Empty for none.
  std::vector<int> unit_powers;
  // Each input's whole exponents of the SI base units (m, kg, s, A, K,
  // mol, cd), when the data's units give them: a gene that adds unlike
  // quantities, or takes the sine, exponential or logarithm of one with a
  // unit, is no part of a model. Empty for none.
  std::vector<std::array<int, 7>> unit_dimensions;
  // With unit_dimensions, the target's, when a product of the inputs'
  // powers has it: each gene of a model must then have the dimension of
  // the function of the target it is a law of, so that the model adds
  // like terms with coefficients that are pure numbers (a number inside a
  // gene may still take a unit). Without it, genes need only be
  // consistent within.
  std::optional<std::array<int, 7>> target_dimension;
  // The dimension every gene must have, which the search of the target
  // and each search of a function of it set from target_dimension: y / m(x)
  // of the units has pure genes, functions of the groups. Not an option.
  std::optional<std::array<int, 7>> gene_dimension;
  // Whether an island reuses the score of a model it met before; the
  // results are the same bit for bit either way, and tests compare them.
  bool reuse_scores = true;
  std::string functions1 = k_default_functions1;
  std::string functions2 = k_default_functions2;
  variation_rates rates;

  // True when the search can run these options; otherwise false, with the
  // reason in `why` when it is not null: sizes out of range, or a function
  // set holding the constant symbol, whose reads the gene's numbers could
  // not back.
  bool validate(std::string* why) const;
};

// How a search is tied to its caller and its peers, beside the
// algorithm's options: none of it changes what the search computes.
struct search_links {
  // The caller's request to stop: the islands end their epoch early and
  // the search ends as interrupted; hurried, it skips the last tuning.
  // The search reads no other flag.
  stop_request stop;
  // The processes that share the islands, each evolving its block of them
  // (island_block_of) and all deciding together when to stop; null for
  // this process alone. Every process reports the same improvements and
  // ends alike; the front is rank 0's alone.
  island_exchange* exchange = nullptr;
  // Called on rank 0 at every migration point with the search's whole
  // state, from which `resume` goes on. It may throw, as from the search.
  std::function<void(const std::string& state)> checkpoint;
  // A state that `checkpoint` gave a search of the same options: the
  // search goes on from it to the same result as a run never stopped, at
  // any thread or process count. Given to every process. Empty: afresh.
  std::string resume;
  // Called on an island's thread before each of its epochs with the
  // island's index and the epoch's first generation; it may throw, and the
  // search then throws the first island's exception. For tests.
  std::function<void(int island, long generation)> epoch_hook;
};

// A model the search found, with its size.
struct scored_model {
  linear_model model;  // model.rsquare is its R-square
  double error = 0.0;  // 1 - R-square, without rounding near 0
  int size = 0;
  long generation = 0;  // when it was found
  // The function of the target whose search found the model, a law of
  // that function lifted to one of the target; none for a law of the
  // target itself.
  std::optional<target_function> found_as;
};

// What the search tells its caller while it runs; called on the calling
// thread only, between generations.
class search_reporter {
 public:
  virtual ~search_reporter() = default;
  // A better model than any before (by selection key).
  virtual void improved(const scored_model& model) = 0;
  // The islands' best R-squares after `generation`.
  virtual void progressed(long generation,
                          const std::vector<double>& island_best) = 0;
  // Called often while the islands evolve, between two of the calling
  // thread's generations (OpenMP's thread 0 is the calling thread), so that
  // a status line can be redrawn by time: `generation` is the one the
  // islands have reached on average. Must be cheap and must not throw.
  virtual void tick(long generation) noexcept { static_cast<void>(generation); }
};

enum class search_end {
  target_reached,
  generation_limit,
  stagnated,  // the last pass went settings.patience generations unimproved
  interrupted,
  time_limit,  // settings.time_limit ran out
};

// On few rows a model's error on the rows it was searched on flatters
// it: its genes, not only its coefficients, are fitted to their noise.
// Every k_held_out_every-th row is then left out of the search, and the
// final model is chosen by its error on those rows. On fewer than
// k_held_out_min_rows rows too few would be left out to tell models
// apart; on more than k_held_out_max_rows the rows searched tell it
// fairly, and the criterion chooses.
constexpr int k_held_out_every = 5;
constexpr int k_held_out_min_rows = 20;
constexpr int k_held_out_max_rows = 10000;

struct search_result {
  search_end end = search_end::generation_limit;
  // The generations every island ran, each counted once; after a stop some
  // islands may have run a few more.
  long generations = 0;
  int passes = 0;  // the passes begun
  // The final model: of the whole front's members (of those beating the
  // target, when one does), the one of the smallest information criterion
  // (see final_choice.h), so that on noisy data a larger model must buy
  // its size with a clear gain in accuracy. Every member is taken as it is
  // saved: its numbers made the simple ones they stand for (1/2 for
  // 0.4999999999, pi for 3.14159265) where the fit on every row allows,
  // and a number that only shifts or scales its gene left to the
  // coefficients, so that none is kept beside one that cancels it; a
  // member that met the target goes on meeting it. A hurried stop
  // (search_options::stop) leaves the numbers as found.
  scored_model best;
  // The last model reported improved: the best by selection key, which
  // may trade too little accuracy for size where the data are noisy.
  scored_model last_improvement;
  // When the model the search kept first beat the R-square target (a
  // smaller or more accurate one may have taken its place since); -1 when
  // the final model does not beat it. `end` is target_reached exactly when
  // the final model beats it, unless the run was interrupted.
  long target_generation = -1;
  // On few rows, every k_held_out_every-th row is left out of the search
  // and the final model is chosen on them: how many, and its R-square on
  // them (with the coefficients fitted on the rows searched). 0 rows when
  // none were left out.
  int validation_rows = 0;
  double validation_rsquare = 0.0;
  // The models no other beats in both size and 1 - R-square, smallest
  // first, as saved: at most ten of them (when there are more, the
  // smallest, the most accurate, the final model and those that gain most
  // over the member before them).
  std::vector<scored_model> front;
};

// The bytes the search holds besides the data: each island's two
// generations with their scores and remembered models, each thread's
// working memory, several columns of the data's length, and its constant
// tuning's, on a sample of at most k_tuning_rows rows; and with functions
// of the target, their values and the columns that scoring a model of one
// on the target reads.
double search_bytes(const search_options& settings, int nvars, int nrows);

// Runs the extended search of `data`'s target on its inputs. GSL's error
// handler must be off (the caller turns it off once), as the constant tuning's
// solver may meet singular steps; the search leaves it alone. One seed gives
// one result whatever settings.threads is. Throws std::invalid_argument for
// settings it cannot run (such as a function set holding the constant
// symbol with no constants to read) and std::bad_alloc when memory runs
// out, on whichever thread.
search_result run_search(const search_options& settings,
                         const data_columns& data,
                         search_reporter& report,
                         const search_links& links = {});

// Where a state that links.checkpoint gave goes on from: the search
// it was in (the target's, a function of the target's such as "1/y", or
// none left but the final choice) and the generation of the whole run.
struct resume_point {
  std::string search;  // "the target", "y/m(x)", "1/y", ..., or empty
  long generation = 0;
};

// Reads where `state` goes on from; throws std::invalid_argument, as
// run_search would, for a state of other settings or a damaged one.
resume_point resume_point_of(const std::string& state,
                             const search_options& settings);

}  // namespace gepfit

#endif  // GEPFIT_ISLANDS_SEARCH_H_
