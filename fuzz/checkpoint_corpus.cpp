// Writes the checkpoint target's seed corpus into the folder it is given
// (fuzz/corpus/checkpoint): states that the target's two runs save, each
// behind the byte that says so (the first, a middle and the last of the
// first run; the last of each search of the second), and one whole
// checkpoint file, of a middle state.
//   build-fuzz/fuzz/checkpoint_corpus fuzz/corpus/checkpoint
#include <gsl/gsl_errno.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/checkpoint_file.h"
#include "fuzz/checkpoint_setup.h"
#include "islands/internal/staged_state.h"

namespace {

using namespace gepfit;

std::vector<std::string> saved_states(const fuzzing::checkpoint_setup& setup) {
  std::vector<std::string> states;
  search_links saving;
  saving.checkpoint = [&](const std::string& state) {
    states.push_back(state);
  };
  fuzzing::silent_reporter report;
  run_search(setup.settings(), setup.data(), report, saving);
  return states;
}

bool write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: checkpoint_corpus <folder>\n");
    return 2;
  }
  gsl_set_error_handler_off();
  const std::string folder = argv[1];
  for (int variant = 0; variant < 2; ++variant) {
    const std::vector<std::string> states =
        saved_states(fuzzing::checkpoint_setup_of(variant));
    if (states.size() < 3) {
      std::fprintf(stderr, "variant %d saved %zu states\n", variant,
                   states.size());
      return 1;
    }
    const search_options& s = fuzzing::checkpoint_setup_of(variant).settings();
    std::vector<std::size_t> picks = {0, states.size() / 2, states.size() - 1};
    if (variant != 0) {
      // The last state of each search.
      picks.clear();
      std::size_t first = 0;
      for (std::size_t k = 1; k <= states.size(); ++k) {
        if (k < states.size() &&
            read_staged_state(states[k], s).stage ==
                read_staged_state(states[first], s).stage) {
          continue;
        }
        picks.push_back(k - 1);
        first = k;
      }
    }
    const char mode = static_cast<char>(1 | variant << 1);
    for (const std::size_t k : picks) {
      const std::string name = folder + "/" +
                               (variant == 0 ? "alone_" : "functions_") +
                               std::to_string(k);
      if (!write(name, mode + states[k])) return 1;
    }
    if (variant != 0) continue;
    // A whole file, as the program writes it.
    const std::string file = folder + "/file";
    std::string why;
    if (!write_checkpoint(file, fuzzing::k_checkpoint_data_hash,
                          states[states.size() / 2], why)) {
      std::fprintf(stderr, "%s\n", why.c_str());
      return 1;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)),
                            std::istreambuf_iterator<char>());
    if (!write(file, '\0' + bytes)) return 1;
  }
  return 0;
}
