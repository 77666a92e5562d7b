// A whole pass of 200 generations with each fitness path; both must print
// the same text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench_setup.h"
#include "classic/pass.h"
#include "app/console_report.h"
#include "reference/classic_walk.h"

namespace gepfit::bench {
namespace {

// Both fitness paths read data of this many rows, so their printed texts can be compared.
constexpr int k_pass_rows = 10000;

// How the benchmarked pass scores its generations.
enum class fitness_path { tree_walk, flat_reusing };

// The console text of each path's last pass, to compare them.
std::map<fitness_path, std::string>& texts() {
  // A function-local static outlives each benchmark run, so the later "fast" run can find the text
  // that the "reference" run left behind.
  static std::map<fitness_path, std::string> by_path;
  return by_path;
}

std::string read_all(std::FILE* f) {
  std::string text;
  // The reporter leaves the file position at the end, so the file is rewound before it is read
  // byte by byte up to EOF.
  std::rewind(f);
  for (int ch; (ch = std::fgetc(f)) != EOF;)
    text.push_back(static_cast<char>(ch));
  return text;
}

void run_pass(benchmark::State& state, fitness_path path, int threads) {
  const synthetic_data& data = data_of(k_pass_rows);
  pass_settings s;
  s.max_iter = 200;
  s.r2_target = 2.0;  // never met: all 200 generations run
  s.threads = threads;
  reference::tree_walk_scorer walker;
  // Only the tree-walk path sets a scorer; the flat path keeps whatever scorer pass_settings holds
  // by default.
  if (path == fitness_path::tree_walk) s.scorer = &walker;
  for (auto _ : state) {
    // Each iteration starts with a new temporary file, gene, random stream and reporter, so the
    // stored text comes from this pass alone.
    std::FILE* out = std::tmpfile();
    scaled_gene best;
    random_stream rng;
    console_reporter report(out);
    run_pass(s, data.view(), best, rng, report);
    // Reading the text back and storing it stays out of the timed part.
    state.PauseTiming();
    texts()[path] = read_all(out);
    std::fclose(out);
    state.ResumeTiming();
  }
  const auto& all = texts();
  // If the reference path has not run yet, there is no entry and the check is skipped; the
  // reference path always matches itself.
  const auto reference = all.find(fitness_path::tree_walk);
  if (reference != all.end() && all.at(path) != reference->second) {
    state.SkipWithError("the pass printed other text than the reference");
  }
}

}  // namespace

void register_pass_benchmarks() {
  const struct {
    const char* name;
    fitness_path path;
  } paths[] = {{"reference", fitness_path::tree_walk},
               {"fast", fitness_path::flat_reusing}};
  for (const auto& p : paths) {
    const std::string name = std::string("pass/200 generations/rows:") +
                             std::to_string(k_pass_rows) + "/threads:2/" +
                             p.name;
    // One iteration of one whole pass per benchmark, with wall-clock time because the pass runs on
    // two threads.
    benchmark::RegisterBenchmark(name.c_str(), run_pass, p.path, 2)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  }
}

}  // namespace gepfit::bench
