// Any bytes as a checkpoint of the island search. The first byte chooses:
// bit 0 set, the rest is a state, which a written checkpoint must give
// back; clear, the rest is a whole checkpoint file. Bit 1 chooses the
// run (checkpoint_setup.h). A state the readers take reads back to its own
// bytes, the running search's and each of its islands' too, and a run
// resumes from it to its end without an error; every model it gives
// decodes over the inputs, snaps and prints.
#include <gsl/gsl_errno.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/checkpoint_file.h"
#include "fuzz/checkpoint_setup.h"
#include "fuzz/fuzz_support.h"
#include "islands/internal/byte_codec.h"
#include "islands/internal/island.h"
#include "islands/internal/search_state.h"
#include "islands/internal/staged_state.h"
#include "islands/internal/state_checks.h"
#include "model/linear_model.h"
#include "simplify/compact_formula.h"

namespace {

using namespace gepfit;

void use(const scored_model& m, const fuzzing::checkpoint_setup& setup) {
  if (m.model.coefficients.empty()) return;
  const search_options& s = setup.settings();
  const int nvars = setup.data().nvars;
  const std::vector<et_ptr> trees = build_model_trees(
      m.model,
      model_classes(nvars, s.functions1.c_str(), s.functions2.c_str()));
  if (trees.size() != m.model.genes.size() ||
      m.model.coefficients.size() != m.model.genes.size() + 1) {
    __builtin_trap();
  }
  const std::vector<std::string> names = {"x1", "x2"};
  // at(): a variable past the inputs throws, which ends the run.
  const auto name = [&](int k) {
    return names.at(static_cast<std::size_t>(k));
  };
  model_formula(m.model, nvars, s.functions1.c_str(), s.functions2.c_str(),
                name);
  compact_formula(m.model, nvars, s.functions1.c_str(), s.functions2.c_str(),
                  name);
}

// Whether the search a state runs takes it; when it does, the state and
// each of its islands read back to their own bytes.
bool running_taken(const std::string& bytes,
                   const fuzzing::checkpoint_setup& setup) {
  const search_options& s = setup.settings();
  search_state state(setup.layout(), s.islands);
  try {
    read_search_state(bytes, s, state);
  } catch (const std::invalid_argument&) {
    return false;
  }
  if (write_search_state(state, s) != bytes) __builtin_trap();
  island scratch(s, setup.layout(), island_random::for_island(s.seed, 0));
  for (const std::string& isle : state.islands) {
    state_reader in(isle);
    scratch.load(in);
    state_writer out;
    scratch.save(out);
    if (!in.done() || out.bytes() != isle) __builtin_trap();
  }
  return true;
}

void resume(const std::string& bytes, const fuzzing::checkpoint_setup& setup) {
  const search_options& s = setup.settings();
  staged_state staged;
  try {
    staged = read_staged_state(bytes, s);
  } catch (const std::invalid_argument&) {
    return;
  }
  if (write_staged_state(staged, s) != bytes) __builtin_trap();
  try {
    // What gepfit says of a state before it resumes, which reads the
    // running search's generation.
    resume_point_of(bytes, s);
    // What the run checks of the models it takes.
    check_staged_models(staged, s, setup.data().nvars);
  } catch (const std::invalid_argument&) {
    return;
  }
  // Searching the target alone, the run resumes the target's search with
  // its own settings, or makes its final choice: what the readers take,
  // it takes. With functions of the target, their searches' settings
  // depend on the run so far, and the run may refuse a state.
  const bool alone = s.transforms == 0;
  const bool known =
      staged.stage == 0 || staged.stage == staged_state::k_final_stage;
  if (alone && !known) return;
  if (alone && !staged.running.empty() &&
      !running_taken(staged.running, setup)) {
    return;
  }
  search_links resuming;
  resuming.resume = bytes;
  fuzzing::silent_reporter report;
  search_result result;
  try {
    result = run_search(s, setup.data(), report, resuming);
  } catch (const std::invalid_argument&) {
    if (alone) throw;
    return;
  }
  // The search settles its final model (numbers folded and snapped) itself.
  use(result.best, setup);
  for (const scored_model& m : result.front) use(m, setup);
}

// The state in a checkpoint written of `state`, which must be the same.
std::string through_file(const std::string& state, const std::string& path) {
  std::string why;
  if (!write_checkpoint(path, fuzzing::k_checkpoint_data_hash, state, why)) {
    __builtin_trap();
  }
  std::string read;
  std::string other;
  if (!read_checkpoint(path, fuzzing::k_checkpoint_data_hash, read,
                       fuzzing::null_stream()) ||
      read != state ||
      read_checkpoint(path, fuzzing::k_checkpoint_data_hash + 1, other,
                      fuzzing::null_stream())) {
    __builtin_trap();
  }
  return read;
}

}  // namespace

// The programs turn GSL's handler off before a search; so does this.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gsl_set_error_handler_off();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const bool is_state = (data[0] & 1) != 0;
  const fuzzing::checkpoint_setup& setup =
      fuzzing::checkpoint_setup_of((data[0] >> 1) & 1);
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const std::string path = fuzzing::checkpoint_scratch_path();
  std::string state;
  if (is_state) {
    state = through_file(rest, path);
  } else {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(rest.data(), 1, rest.size(), file);
    std::fclose(file);
    if (!read_checkpoint(path, fuzzing::k_checkpoint_data_hash, state,
                         fuzzing::null_stream())) {
      return 0;
    }
  }
  resume(state, setup);
  return 0;
}
