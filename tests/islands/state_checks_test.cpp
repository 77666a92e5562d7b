/*
 * Runs a small search that saves every checkpoint, then tests what a resume accepts. Each real
 * state must decode and re-encode to the same bytes and pass the model checks. Crafted states must
 * be refused by run_search with a std::invalid_argument whose message names the fault, and with no
 * improvements reported. A crafted state is made by editing the decoded search state, the decoded
 * run state, or the raw bytes of an island or of the whole state. A last test checks that the
 * chromosome checks accept every chromosome that random creation and the operators produce.
 */
#include "islands/internal/state_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "islands/internal/byte_codec.h"
#include "islands/internal/multigene.h"
#include "islands/internal/multigene_operators.h"
#include "islands/internal/search_state.h"
#include "islands/internal/staged_state.h"
#include "islands/multigene_layouts.h"
#include "islands/search.h"
#include "islands/search_checks.h"
#include "support/fixtures.h"

namespace gepfit {
namespace {

using testing::recorder;
using testing::table;

table problem() {
  return testing::make_table(2, 40, [](const double* r) {
    return r[0] * r[0] * r[1] - std::sin(r[1]) + 0.5 * std::exp(r[0] / 3);
  });
}

// Small enough to run in a moment; its later states hold migrants, a
// champion, a best model and each island's models of many sizes.
search_options settings() {
  search_options s;
  s.genes = 2;
  s.head = 3;
  s.islands = 2;
  s.popsize = 10;
  s.max_iter = 40;
  s.npass = 2;
  s.migration_interval = 4;
  s.restart_after = 8;
  s.patience = 12;
  s.r2_target = 1.0;
  s.transforms = 0;
  // A fixed seed gives the same states on every run, and the ASSERTs on champion, migrants, gene
  // count and pass in CraftedStatesAreRefusedSayingWhy depend on that.
  s.seed = 77;
  return s;
}

// Every state a run of `s` saves: the run's, each holding its running
// search's.
std::vector<std::string> saved_states(const search_options& s, const table& t) {
  // The checkpoint callback appends each state in the order the run saves it, so the last element
  // is the final choice's state. The report is dropped.
  std::vector<std::string> states;
  search_links saving;
  saving.checkpoint = [&](const std::string& state) {
    states.push_back(state);
  };
  recorder report;
  run_search(s, t.view(), report, saving);
  return states;
}

// The saved chromosome byte `at` of gene g of chromosome i, in the bytes
// of an island, which begin with its chromosomes' count and bytes.
char& island_byte(
    std::string& isle, const multigene_layout& l, int i, int g, int at) {
  // The offset skips the 8-byte chromosome count, then i whole chromosomes, then g genes, then
  // `at` bytes. For i = 3 and g = 1 that is 8 + 3·chromosome_bytes + gene_bytes + at.
  // std::string::at throws std::out_of_range if the offset falls outside the island.
  return isle.at(sizeof(std::uint64_t) +
                 static_cast<std::size_t>(i) * l.chromosome_bytes() +
                 static_cast<std::size_t>(g) * l.gene_bytes() + at);
}

// Where the fields of an island's saved bytes lie that the cases change.
struct island_fields {
  // Byte offsets into one island's saved bytes, plus the decoded models kept by size, with where
  // each model begins and ends.
  std::size_t random_state = 0;
  std::size_t best = 0;
  std::vector<scored_model> by_size;
  std::vector<std::size_t> by_size_starts;  // where each model begins
  std::vector<std::size_t> by_size_ends;
  std::size_t stale = 0;
};

island_fields fields_of(const std::string& isle,
                        const multigene_layout& l,
                        int popsize) {
  island_fields f;
  // Walks the island's fields in the order they are written. Each one must be read even if it is
  // not recorded, or every later offset would shift.
  state_reader in(isle);
  // The offset of the next field is the number of bytes consumed so far, the total size minus what
  // the reader has left.
  const auto at = [&] { return isle.size() - in.left(); };
  in.get_vector<char>();
  in.get_vector<double>();
  for (int i = 0; i < popsize; ++i) get_score(in);
  in.get_vector<double>();
  f.random_state = at();
  in.get<island_random::state_type>();
  // The int64 after the random state is the island's best chromosome index; the "best past its
  // chromosomes" case writes there.
  f.best = at();
  in.get<std::int64_t>();
  in.get<double>();
  in.get<std::int64_t>();
  // There is one slot per model size, from 0 up to every symbol of every gene. With 2 genes of n
  // symbols each, that is 2n + 1 models.
  for (int k = 0; k <= l.genes * l.gene_symbols(); ++k) {
    f.by_size_starts.push_back(at());
    f.by_size.push_back(get_model(in));
    f.by_size_ends.push_back(at());
  }
  in.get_vector<char>();
  in.get_vector<double>();
  in.get<std::int64_t>();
  // The last int64 is the stale flag.
  f.stale = at();
  in.get<std::int64_t>();
  // If the walk does not end exactly at the last byte, this walker no longer matches the saved
  // format.
  EXPECT_TRUE(in.done());
  return f;
}

template <class T>
void overwrite(std::string& bytes, std::size_t at, T value) {
  // ASSERT_LE returns only from this helper, so the bytes stay unchanged and the ASSERT_NE on the
  // bytes in the crafted-states test then fails.
  ASSERT_LE(at + sizeof value, bytes.size());
  // Copies the value's in-memory bytes, so the layout is whatever the host uses for that type.
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// What a case changes: the state as read, then its bytes.
struct context {
  // These are references into the fixture, which outlives every case that uses them.
  const multigene_layout& layout;
  const search_options& settings;
};
using state_change = void (*)(search_state&, const context&);
using byte_change = void (*)(std::string&);

// The size of the first model an island keeps.
std::size_t first_kept_size(const island_fields& f) {
  for (std::size_t k = 0; k < f.by_size.size(); ++k) {
    // A slot with no coefficients holds no model, so the first slot with coefficients gives the
    // smallest size the island keeps.
    if (!f.by_size[k].model.coefficients.empty()) return k;
  }
  // If no slot holds a model, the test fails and returns size 0 so the caller can go on.
  ADD_FAILURE() << "the island keeps no model";
  return 0;
}

struct crafted_case {
  const char* name;
  const char* reason;  // a part of the message that refuses it
  state_change change_state;
  // A case sets change_state, change_bytes, or both. A state change is re-encoded so its framing
  // stays whole; a byte change damages the framing itself.
  byte_change change_bytes = nullptr;
};

const crafted_case k_cases[] = {
    {"best model of size -1", "model of size -1",
     [](search_state& st, const context&) { st.best.size = -1; }},
    {"best model larger than any", "model of size 100000",
     [](search_state& st, const context&) { st.best.size = 100000; }},
    {"best model of more genes than a chromosome",
     "model of 3 genes where at most 2",
     [](search_state& st, const context&) {
       // Copies the front gene until there are 3 genes, so the only fault is the count of 3
       // against a chromosome's 2.
       linear_model& m = st.best.model;
       while (m.genes.size() < 3) m.genes.push_back(m.genes.front());
       // Keeps one more coefficient than genes and recomputes the size, so neither of the other
       // checks trips first.
       m.coefficients.resize(m.genes.size() + 1, 1.0);
       st.best.size = model_size(m);
     }},
    {"best model short of a coefficient", "coefficients",
     [](search_state& st, const context&) {
       st.best.model.coefficients.pop_back();
     }},
    {"best model's gene not a whole reading frame", "not an expression",
     [](search_state& st, const context&) {
       constant_gene& gene = st.best.model.genes.front();
       // One extra symbol, with the size raised by one so it still matches. The fault is left in
       // the reading frame alone.
       gene.symbols += 'a';
       ++st.best.size;
     }},
    {"best model's gene with a function past its head", "tail holds Q",
     [](search_state& st, const context& c) {
       constant_gene& gene = st.best.model.genes.front();
       // The old gene's length is taken off before the swap and the new one's added after, keeping
       // the size consistent.
       st.best.size -= static_cast<int>(gene.symbols.size());
       // Closed, but its fourth symbol is a function past a head of 3.
       ASSERT_EQ(c.layout.head, 3);
       // Positions 0 to 2 form the head, so the Q at position 3 is a function in the tail. The
       // constants are cleared so that no constant count is involved.
       gene.symbols = "QQQQa";
       gene.constants.clear();
       st.best.size += static_cast<int>(gene.symbols.size());
     }},
    {"best model's gene short of a constant", "reads",
     [](search_state& st, const context&) {
       constant_gene& gene = st.best.model.genes.front();
       st.best.size -= static_cast<int>(gene.symbols.size());
       gene.symbols = "+??";
       gene.constants = {1.0};
       st.best.size += 3;
     }},
    {"best model's error not a number", "error",
     [](search_state& st, const context&) {
       st.best.error = std::numeric_limits<double>::quiet_NaN();
     }},
    {"best key not a number", "key",
     [](search_state& st, const context&) {
       st.best_key = std::numeric_limits<double>::quiet_NaN();
     }},
    {"champion's domain past its numbers", "names number 10 of 10",
     [](search_state& st, const context& c) {
       // This is a byte past the gene's symbols. A value of 10 is one beyond the last of the 10
       // numbers the message counts.
       st.champion.gene(0, 1)[c.layout.gene_symbols() + 2] = 10;
     }},
    {"champion with a function in a tail", "tail",
     [](search_state& st, const context& c) {
       // Position head + 1 lies in the tail, where a function may not stand.
       st.champion.gene(0, 0)[c.layout.head + 1] = '*';
     }},
    {"champion of size -1", "size -1",
     [](search_state& st, const context&) { st.champion_score.size = -1; }},
    {"migrant with an unknown symbol", "no set",
     [](search_state& st, const context&) { st.migrants.gene(1, 0)[0] = '#'; }},
    {"restart flag 2", "flag",
     [](search_state& st, const context&) { st.restart[1] = 2; }},
    {"generation -1", "generation",
     [](search_state& st, const context&) { st.generation = -1; }},
    {"pass begun after the last generation", "after the last",
     [](search_state& st, const context&) {
       st.pass_start = st.generation + 1;
     }},
    {"pass beyond the generations run", "cannot begin",
     [](search_state& st, const context&) {
       // Each pass before it ran a generation at least.
       st.pass_start = 0;
     }},
    {"target met before any generation", "generation",
     [](search_state& st, const context&) { st.target_generation = -2; }},
    {"island's domain past its numbers", "names number 12 of 10",
     [](search_state& st, const context& c) {
       // Chromosome 3, gene 1, the first byte after its symbols, set to 12.
       island_byte(st.islands[0], c.layout, 3, 1, c.layout.gene_symbols()) = 12;
     }},
    {"island's domain byte negative as a char", "names number 200 of 10",
     [](search_state& st, const context& c) {
       // This is the last byte of the gene. Where char is signed, 200 is stored as -56, and the
       // expected message still reads 200, so the check must read the byte unsigned.
       island_byte(st.islands[1], c.layout, 0, 0, c.layout.gene_bytes() - 1) =
           static_cast<char>(200);
     }},
    {"island with a function in a tail", "tail",
     [](search_state& st, const context& c) {
       // Index `head` is the first tail position.
       island_byte(st.islands[1], c.layout, 2, 0, c.layout.head) = '/';
     }},
    {"island with an unknown symbol", "no set",
     [](search_state& st, const context& c) {
       // The first symbol of the last chromosome, number 9 of 10.
       island_byte(st.islands[0], c.layout, 9, 1, 0) = '\0';
     }},
    {"island's best past its chromosomes", "best chromosome 10",
     [](search_state& st, const context& c) {
       std::string& isle = st.islands[1];
       // With a popsize of 10, valid indices run from 0 to 9, so 10 is one past the end.
       overwrite<std::int64_t>(
           isle, fields_of(isle, c.layout, c.settings.popsize).best, 10);
     }},
    {"island's random state zero", "random state",
     [](search_state& st, const context& c) {
       std::string& isle = st.islands[0];
       overwrite(isle,
                 fields_of(isle, c.layout, c.settings.popsize).random_state,
                 island_random::state_type{});
     }},
    {"island's model of size -1", "size",
     [](search_state& st, const context& c) {
       std::string& isle = st.islands[0];
       const island_fields f = fields_of(isle, c.layout, c.settings.popsize);
       // A model ends with its size and generation.
       overwrite<std::int64_t>(isle, f.by_size_ends[first_kept_size(f)] - 16,
                               -1);
     }},
    {"island's model kept for another size", "kept for size",
     [](search_state& st, const context& c) {
       std::string& isle = st.islands[1];
       const island_fields f = fields_of(isle, c.layout, c.settings.popsize);
       const std::size_t k = first_kept_size(f);
       // There must be a slot after the kept model to move it into.
       ASSERT_LT(k, f.by_size.size() - 1);
       // Moved up a size, with its size and all.
       const std::size_t start = f.by_size_starts[k];
       const std::size_t end = f.by_size_ends[k];
       const std::size_t next_end = f.by_size_ends[k + 1];
       const std::string kept = isle.substr(start, end - start);
       const std::string next = isle.substr(end, next_end - end);
       // The bytes of model k and model k + 1 swap places. The total length stays the same, and
       // the kept model now sits in slot k + 1 with its stored size still k.
       isle.replace(start, next_end - start, next + kept);
     }},
    {"island's model size beyond an int", "beyond an int",
     [](search_state& st, const context& c) {
       std::string& isle = st.islands[0];
       const island_fields f = fields_of(isle, c.layout, c.settings.popsize);
       // 1 << 32 is 4294967296, past the int maximum of 2147483647.
       overwrite<std::int64_t>(isle, f.by_size_ends[first_kept_size(f)] - 16,
                               std::int64_t{1} << 32);
     }},
    {"island's stale flag 2", "flag",
     [](search_state& st, const context& c) {
       std::string& isle = st.islands[1];
       overwrite<std::int64_t>(
           isle, fields_of(isle, c.layout, c.settings.popsize).stale, 2);
     }},
    {"island cut short", "damaged",
     [](search_state& st, const context&) { st.islands[0].pop_back(); }},
    {"island with a byte too many", "damaged",
     [](search_state& st, const context&) { st.islands[1] += 'x'; }},
    {"state cut short", "damaged", nullptr,
     [](std::string& bytes) { bytes.pop_back(); }},
    {"state with a byte too many", "damaged", nullptr,
     [](std::string& bytes) { bytes += '\0'; }},
};

// What a case of the run's state changes.
struct run_case {
  const char* name;
  const char* reason;
  void (*change)(staged_state&);
};

const run_case k_run_cases[] = {
    {"best model larger than its genes", "model of size 100000",
     [](staged_state& st) { st.best.size = 100000; }},
    {"model short of a coefficient", "coefficients",
     [](staged_state& st) { st.models.back().model.coefficients.pop_back(); }},
    {"model's gene short of a constant", "reads",
     [](staged_state& st) {
       scored_model& m = st.models.back();
       // Adjusts the size by the difference between the new 3-symbol gene and the old one.
       m.size += 3 - static_cast<int>(m.model.genes.front().symbols.size());
       // This gene has two constant symbols but only one constant.
       m.model.genes.front() = {"+??", {1.0}};
     }},
    {"model's error not a number", "error",
     [](staged_state& st) {
       st.models.front().error = std::numeric_limits<double>::quiet_NaN();
     }},
    {"model found at generation -1", "generation",
     [](staged_state& st) { st.models.back().generation = -1; }},
    {"generations beyond any run", "generation",
     [](staged_state& st) { st.generations = k_most_generations + 1; }},
    {"target met beyond any run", "generation",
     [](staged_state& st) { st.target_generation = k_most_generations + 1; }},
    {"best key not a number", "key",
     [](staged_state& st) {
       st.best_key = std::numeric_limits<double>::quiet_NaN();
     }},
};

// Each TEST_F builds a new fixture, so the search runs again for every test.
class StateChecksTest : public ::testing::Test {
 protected:
  // Members initialize in their declaration order, which is the order these initializers need:
  // layout_ uses settings_, and states_ uses both settings_ and data_.
  StateChecksTest()
      : data_(problem()),
        settings_(settings()),
        layout_(layout_for(settings_, 2)),
        states_(saved_states(settings_, data_)) {}

  staged_state staged(const std::string& bytes) const {
    return read_staged_state(bytes, settings_);
  }
  // The target's search's state as read.
  search_state read(const std::string& bytes) const {
    // The state is sized by the layout and the island count before read_search_state fills it in.
    search_state state(layout_, settings_.islands);
    read_search_state(bytes, settings_, state);
    return state;
  }
  // Resumes from `bytes` and expects a refusal that says `reason`.
  void expect_refused(const std::string& bytes, const char* reason) const {
    search_links resuming;
    resuming.resume = bytes;
    recorder report;
    // Any other exception type escapes and fails the test. A refusal must be a
    // std::invalid_argument whose text contains `reason`.
    try {
      run_search(settings_, data_.view(), report, resuming);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos)
          << e.what();
    }
    // A refusal must come before the search reports any improvement.
    EXPECT_TRUE(report.improvements.empty());
  }

  const table data_;
  const search_options settings_;
  const multigene_layout layout_;
  // The run's states: of its target's search (the search alone here),
  // then the final choice's.
  const std::vector<std::string> states_;
};

TEST_F(StateChecksTest, EveryRealStateReadsBackToItsBytes) {
  ASSERT_GE(states_.size(), 6u);
  for (std::size_t k = 0; k < states_.size(); ++k) {
    SCOPED_TRACE("state " + std::to_string(k));
    const staged_state run = staged(states_[k]);
    EXPECT_EQ(write_staged_state(run, settings_), states_[k]);
    EXPECT_NO_THROW(check_staged_models(run, settings_, 2));
    // The final choice's state has no running search, so only the states before it get the inner
    // round trip.
    if (k + 1 == states_.size()) {
      EXPECT_EQ(run.stage, staged_state::k_final_stage);
      continue;
    }
    EXPECT_EQ(write_search_state(read(run.running), settings_), run.running);
  }
}

TEST_F(StateChecksTest, CraftedStatesAreRefusedSayingWhy) {
  // The last state of the search has all the cases change: a champion,
  // migrants, a best model of two genes and a pass after the first.
  ASSERT_GE(states_.size(), 2u);
  // The second-to-last state is the search's last one; the one after it is the final choice.
  const staged_state run = staged(states_[states_.size() - 2]);
  const std::string& real = run.running;
  {
    const search_state state = read(real);
    ASSERT_TRUE(state.have_champion);
    ASSERT_TRUE(state.have_migrants);
    ASSERT_EQ(state.best.model.genes.size(), 2u);
    ASSERT_EQ(state.pass, 1);
  }
  const context c{layout_, settings_};
  for (const crafted_case& k : k_cases) {
    SCOPED_TRACE(k.name);
    std::string bytes = real;
    // A state change is re-encoded through write_search_state; a byte change is applied after it,
    // to the encoded bytes.
    if (k.change_state != nullptr) {
      search_state state = read(real);
      k.change_state(state, c);
      bytes = write_search_state(state, settings_);
    }
    if (k.change_bytes != nullptr) k.change_bytes(bytes);
    // A case that changed nothing would pass without testing anything.
    ASSERT_NE(bytes, real);
    staged_state changed = run;
    changed.running = bytes;
    // The outer run state is rewritten in full, so only the running search's bytes can carry the
    // fault.
    expect_refused(write_staged_state(changed, settings_), k.reason);
  }
}

TEST_F(StateChecksTest, CraftedRunStatesAreRefusedSayingWhy) {
  // The final choice's state holds the run's best and its front.
  const staged_state real = staged(states_.back());
  // The model cases edit both the front and the back model.
  ASSERT_GE(real.models.size(), 2u);
  ASSERT_FALSE(real.models.back().model.genes.empty());
  for (const run_case& k : k_run_cases) {
    SCOPED_TRACE(k.name);
    staged_state changed = real;
    k.change(changed);
    expect_refused(write_staged_state(changed, settings_), k.reason);
  }
}

// The models of a run's state decode over the run's inputs: a variable
// past them is refused, though it reads over more inputs.
TEST_F(StateChecksTest, RunModelsDecodeOverTheInputs) {
  const staged_state real = staged(states_.back());
  const struct {
    const char* name;
    constant_gene gene;
    const char* reason;  // over 2 inputs; none over 3
  } cases[] = {
      {"a third input", {"c", {}}, "no set"},
      {"a function of a third input", {"*ac", {}}, "no set"},
      {"a gene that does not close", {"+a", {}}, "not an expression"},
      {"a gene past its end", {"Qaa", {}}, "not an expression"},
  };
  ASSERT_FALSE(real.models.back().model.genes.empty());
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    staged_state changed = real;
    scored_model& m = changed.models.back();
    m.model.genes.front() = k.gene;
    m.size = model_size(m.model);
    // The structural check alone does not decode genes, so it accepts all of these.
    EXPECT_NO_THROW(check_staged_state(changed));
    try {
      check_staged_models(changed, settings_, 2);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(k.reason), std::string::npos)
          << e.what();
    }
    // Only the "no set" cases are wrong just because of the input count. "not an expression" also
    // starts "no", but its third character is 't' rather than a space, so those cases stay refused
    // over 3 inputs.
    const bool closes =
        k.reason[0] == 'n' && k.reason[1] == 'o' && k.reason[2] == ' ';
    if (closes) {
      // Over 3 inputs, "c" names a real variable and the gene decodes.
      EXPECT_NO_THROW(check_staged_models(changed, settings_, 3));
    }
    // The search itself refuses the state before it reads past its inputs.
    expect_refused(write_staged_state(changed, settings_), k.reason);
  }
}

// A run that searches functions of the target saves models lifted from
// them, one long gene each: every state it saves passes every check.
TEST(RunStateChecksTest, TakesTheStatesOfARunWithFunctionsOfTheTarget) {
  const table t = testing::make_table(2, 40, [](const double* r) {
    return r[0] * r[0] * (r[1] + 3) + std::exp(r[1] / 4) + 1;
  });
  search_options s = settings();
  // With five functions of the target, the run saves models lifted from those searches as well.
  s.transforms = 5;
  s.r2_target = 0.99999;
  s.functions1 = "SQ";
  const std::vector<std::string> states = saved_states(s, t);
  bool lifted = false;
  for (std::size_t k = 0; k < states.size(); ++k) {
    SCOPED_TRACE("state " + std::to_string(k));
    staged_state run;
    ASSERT_NO_THROW(run = read_staged_state(states[k], s));
    EXPECT_NO_THROW(check_staged_models(run, s, 2));
    for (const scored_model& m : run.models) {
      // A single gene longer than 2·head + 1 symbols is taken as a lifted model.
      lifted = lifted || (m.model.genes.size() == 1 &&
                          m.model.genes[0].symbols.size() >
                              static_cast<std::size_t>(2 * s.head + 1));
    }
  }
  // At least one lifted model must appear, or the checks were never tried on one.
  EXPECT_TRUE(lifted);
}

// The checks take every chromosome the search makes: random ones and
// those the operators vary, over layouts with and without constants and
// with function letters that name variables.
TEST(ChromosomeCheckTest, TakesWhatTheOperatorsMake) {
  variation_rates busy;
  busy.mutation = 0.2;
  // High rates make each round try every operator many times.
  busy.inversion = busy.is_transposition = busy.ris_transposition = 0.5;
  busy.gene_transposition = busy.one_point = busy.two_point = 0.5;
  busy.gene_recombination = busy.domain_inversion = 0.5;
  busy.domain_transposition = busy.constant_mutation = 0.5;
  for (const testing::layout_case& c : testing::k_layouts) {
    SCOPED_TRACE(c.name);
    const multigene_layout l = c.layout();
    genome_pool pool(l, 8);
    // A fixed island seed gives the same pool for every layout run.
    island_random rng = island_random::for_island(5, 1);
    for (int i = 0; i < pool.size; ++i) randomize_chromosome(pool, i, rng);
    for (int round = 0; round < 50; ++round) {
      // Neighbors are paired as 0 with 1, 2 with 3, and so on; with 8 chromosomes, each one is in
      // a pair.
      for (int i = 0; i + 1 < pool.size; i += 2) {
        recombine_pair(pool, i, i + 1, busy, rng);
      }
      for (int i = 0; i < pool.size; ++i) vary_chromosome(pool, i, busy, rng);
      // The checks run after each of the 50 rounds, not just at the end, so every intermediate
      // pool is checked too.
      EXPECT_NO_THROW(check_chromosomes(pool));
    }
  }
}

}  // namespace
}  // namespace gepfit
