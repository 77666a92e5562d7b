/*
 * Turns the search's state into bytes and back, and reads the saved generation alone.
 * write_search_state puts the version, the settings text, the counters, the best model, the
 * restart flags, the champion and migrant slots, then each island's text. read_search_state gets
 * them back in exactly that order, refusing another version or other settings. Any field added to
 * one side must be added to the other at the same place.
 */
#include "islands/internal/search_state.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "islands/internal/byte_codec.h"
#include "islands/internal/state_checks.h"

namespace gepfit {
namespace {

// Written first; read_search_state refuses any other value, and saved_generation fails on it.
constexpr std::uint32_t k_state_version = 1;

}  // namespace

// Each setting becomes " name=value" in hexadecimal floating point, so the text round-trips
// exactly and a resume is checked by plain string equality. For example, genes 2 gives "
// genes=0x1p+1". Only the settings added here must match on resume; others, such as the threads or
// the time limit, may differ.
std::string settings_text(const search_options& s) {
  std::string text;
  const auto add = [&](const char* name, double value) {
    // The longest name here with a %a double fits well within 64 bytes.
    char field[64];
    std::snprintf(field, sizeof field, " %s=%a", name, value);
    text += field;
  };
  add("genes", s.genes);
  add("head", s.head);
  add("constants", s.constants);
  add("islands", s.islands);
  add("popsize", s.popsize);
  add("max_iter", static_cast<double>(s.max_iter));
  add("npass", s.npass);
  add("r2_target", s.r2_target);
  add("seed", s.seed);
  add("migration_interval", s.migration_interval);
  add("tournament", s.tournament);
  add("restart_after", s.restart_after);
  add("parsimony", s.parsimony);
  add("polish", s.polish);
  add("patience", s.patience);
  add("tune_count", s.tune_count);
  add("tune_steps", s.tune_steps);
  const variation_rates& r = s.rates;
  for (const double rate :
       {r.mutation, r.inversion, r.is_transposition, r.ris_transposition,
        r.gene_transposition, r.one_point, r.two_point, r.gene_recombination,
        r.domain_inversion, r.domain_transposition, r.constant_mutation}) {
    // The rates all share one name, so only their order tells them apart.
    add("rate", rate);
  }
  return text + " functions=" + s.functions1 + "," + s.functions2;
}

namespace {

// The number of scores is not written, so the reader must already hold as many as were written.
void put_slots(state_writer& out,
               const genome_pool& pool,
               const std::vector<multigene_score>& scores,
               const std::vector<double>& coefficients) {
  out.put_vector(pool.bytes);
  out.put_vector(pool.numbers);
  for (const multigene_score& s : scores) put_score(out, s);
  out.put_vector(coefficients);
}

// Reads into vectors whose sizes are already set: the scores loop runs over the list as given.
// This is why search_state is built from the layout and island count before reading.
void get_slots(state_reader& in,
               genome_pool& pool,
               std::vector<multigene_score>& scores,
               std::vector<double>& coefficients) {
  in.get_exactly(pool.bytes);
  in.get_exactly(pool.numbers);
  for (multigene_score& s : scores) s = get_score(in);
  in.get_exactly(coefficients);
}

}  // namespace

std::string write_search_state(const search_state& state,
                               const search_options& settings) {
  state_writer out;
  out.put(k_state_version);
  out.put_text(settings_text(settings));
  // Counters are written as 64-bit integers, so their width does not depend on the size of long.
  out.put<std::int64_t>(state.pass);
  out.put<std::int64_t>(state.pass_start);
  out.put<std::int64_t>(state.generation);
  out.put<std::int64_t>(state.polish_until);
  out.put(state.best_key);
  put_model(out, state.best);
  out.put<std::int64_t>(state.target_generation);
  out.put_vector(state.restart);
  out.put<std::uint8_t>(state.have_champion);
  // The champion's single score goes in a one-element list so the champion can share put_slots
  // with the migrants.
  put_slots(out, state.champion, {state.champion_score},
            state.champion_coefficients);
  out.put<std::uint8_t>(state.have_migrants);
  put_slots(out, state.migrants, state.migrant_scores,
            state.migrant_coefficients);
  for (const std::string& isle : state.islands) out.put_text(isle);
  return std::move(out.bytes());
}

void read_search_state(std::string_view bytes,
                       const search_options& settings,
                       search_state& state) {
  state_reader in(bytes);
  if (in.get<std::uint32_t>() != k_state_version) {
    throw std::invalid_argument(
        "the saved state is of another version of the island search");
  }
  if (in.get_text() != settings_text(settings)) {
    throw std::invalid_argument(
        "the saved state is of a search with other settings");
  }
  state.pass = in.get_int();
  state.pass_start = static_cast<long>(in.get<std::int64_t>());
  state.generation = static_cast<long>(in.get<std::int64_t>());
  state.polish_until = static_cast<long>(in.get<std::int64_t>());
  state.best_key = in.get<double>();
  state.best = get_model(in);
  state.target_generation = static_cast<long>(in.get<std::int64_t>());
  in.get_exactly(state.restart);
  state.have_champion = in.get_flag();
  // Mirrors the one-element list the writer used for the champion's score.
  std::vector<multigene_score> champion(1);
  get_slots(in, state.champion, champion, state.champion_coefficients);
  state.champion_score = champion[0];
  state.have_migrants = in.get_flag();
  get_slots(in, state.migrants, state.migrant_scores,
            state.migrant_coefficients);
  for (std::string& isle : state.islands) isle = in.get_text();
  // npass 0 sets no limit on the passes.
  if (!in.done() || state.pass < 0 ||
      (settings.npass > 0 && state.pass >= settings.npass)) {
    state_reader::fail();
  }
  // Goes on to check the state's contents against the settings.
  check_search_state(state, settings);
}

// Reads only as far as the generation. It skips the settings text without comparing it, so it
// accepts a state saved under other settings.
long saved_generation(std::string_view bytes) {
  state_reader in(bytes);
  if (in.get<std::uint32_t>() != k_state_version) state_reader::fail();
  in.get_text();
  in.get<std::int64_t>();  // the pass
  in.get<std::int64_t>();  // its start
  const std::int64_t generation = in.get<std::int64_t>();
  // A negative generation, or one past k_most_generations, is refused.
  if (generation < 0 || generation > k_most_generations) state_reader::fail();
  return static_cast<long>(generation);
}

}  // namespace gepfit
