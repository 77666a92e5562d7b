// Runs the benchmarks, then prints reference / fast ratios from the same
// run (the linear fit's and the generation's), and the loading figures.
#include <benchmark/benchmark.h>
#include <gsl/gsl_errno.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_setup.h"

namespace gepfit::bench {
namespace {

// Keeps the wall time per iteration and the counters of every run while
// printing as usual.
class recording_reporter : public benchmark::ConsoleReporter {
 public:
  // The figures kept for each benchmark name: mean wall seconds per iteration and the counter
  // values as reported.
  struct result {
    double seconds;
    std::map<std::string, double> counters;
  };

  // Results are keyed by function_name, the name as registered, without suffixes such as real_time
  // that the full run name carries. That is why main can rebuild a key with fit_name, generation
  // or extended_name.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Failed runs and runs with no iterations are never recorded, so their names stay absent and
      // their ratios print a dash.
      if (run.error_occurred || run.iterations == 0) continue;
      result& r = results_[run.run_name.function_name];
      // real_accumulated_time is the total wall time over all iterations; for example, 2
      // iterations taking 3 s give 1.5 s.
      r.seconds = run.real_accumulated_time / run.iterations;
      for (const auto& [name, counter] : run.counters) {
        // Counters reach the reporter already finished by the library, so rates such as
        // bytes_per_second are per second here.
        r.counters[name] = counter.value;
      }
    }
    // The base class still prints every run as usual.
    ConsoleReporter::ReportRuns(runs);
  }

  // Returns null when the name never ran, failed or had no iterations.
  const result* find(const std::string& name) const {
    const auto it = results_.find(name);
    return it == results_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, result> results_;
};

double seconds_of(const recording_reporter& r, const std::string& name) {
  const auto* result = r.find(name);
  // 0 stands for a missing run; print_ratio and fit_ns treat a time that is not positive as
  // absent.
  return result == nullptr ? 0.0 : result->seconds;
}

// "a / b" of two runs' times, or "-" when either is missing.
void print_ratio(const recording_reporter& r,
                 const std::string& label,
                 const std::string& a,
                 const std::string& b) {
  const double ta = seconds_of(r, a), tb = seconds_of(r, b);
  // Both times must be positive, which also rules out dividing by zero; a ratio above 1 means run
  // b was faster.
  if (ta > 0 && tb > 0) {
    std::printf("  %-58s %7.2f\n", label.c_str(), ta / tb);
  } else {
    std::printf("  %-58s %7s\n", label.c_str(), "-");
  }
}

std::string generation(const std::string& sets,
                       const std::string& kind,
                       int popsize,
                       int nrows,
                       int threads,
                       const std::string& path) {
  // This must build the same string as generation_bench's name_of, or the lookup finds nothing and
  // the ratio prints a dash.
  return "generation/" + sets + "/" + kind + "/pop:" + std::to_string(popsize) +
         "/rows:" + std::to_string(nrows) +
         "/threads:" + std::to_string(threads) + "/" + path;
}

void print_generation_ratios(const recording_reporter& r) {
  std::printf("\nreference / fast, one generation (same threads):\n");
  // These cases are limited to row counts of 10^5 and below, because generation_bench registers no
  // reference run for 10^6 rows.
  const struct {
    const char* sets;
    int popsize;
    int nrows;
  } cases[] = {{"default", 100, 1000},    {"default", 100, 10000},
               {"default", 100, 100000},  {"default", 1000, 1000},
               {"default", 1000, 10000},  {"default", 1000, 100000},
               {"arithmetic", 100, 10000}};
  for (const char* kind : {"evolved", "random"}) {
    for (const auto& c : cases) {
      for (int threads : {1, 2}) {
        const std::string label = std::string(c.sets) + " " + kind + " pop " +
                                  std::to_string(c.popsize) + " rows " +
                                  std::to_string(c.nrows) + " threads " +
                                  std::to_string(threads);
        print_ratio(
            r, label,
            generation(c.sets, kind, c.popsize, c.nrows, threads, "reference"),
            generation(c.sets, kind, c.popsize, c.nrows, threads, "fast"));
      }
    }
  }
  std::printf(
      "\nreference / flat evaluator without reuse, pop 100 rows 10000:\n");
  // The flat evaluator is registered only for pop 100 and rows 10000, so those two values are
  // fixed here.
  for (const char* sets : {"default", "arithmetic"}) {
    for (const char* kind : {"evolved", "random"}) {
      for (int threads : {1, 2}) {
        const std::string label = std::string(sets) + " " + kind + " threads " +
                                  std::to_string(threads);
        print_ratio(r, label,
                    generation(sets, kind, 100, 10000, threads, "reference"),
                    generation(sets, kind, 100, 10000, threads, "flat"));
      }
    }
  }
  std::printf("\nreference on 1 thread / fast on 2 threads:\n");
  for (const char* kind : {"evolved", "random"}) {
    const std::string label =
        std::string("default ") + kind + " pop 100 rows 10000";
    // Unlike the other ratios, this one compares across thread counts: the reference on one thread
    // against the fast path on two.
    print_ratio(r, label,
                generation("default", kind, 100, 10000, 1, "reference"),
                generation("default", kind, 100, 10000, 2, "fast"));
  }
  std::printf(
      "\na random generation's fast path before / with the batched fit and "
      "shared nodes (same threads); in brackets, with the batched fit "
      "alone:\n");
  // fast-gsl and fast-unshared are registered only for random generations, so only random cases
  // appear; both lines of a case divide the same fast-gsl time.
  for (int popsize : {100, 1000}) {
    for (int nrows : {10000, 100000, 1000000}) {
      for (int threads : {1, 2}) {
        const std::string label =
            "default random pop " + std::to_string(popsize) + " rows " +
            std::to_string(nrows) + " threads " + std::to_string(threads);
        const std::string before = generation("default", "random", popsize,
                                              nrows, threads, "fast-gsl");
        print_ratio(
            r, label, before,
            generation("default", "random", popsize, nrows, threads, "fast"));
        print_ratio(r, "  (" + label + ")", before,
                    generation("default", "random", popsize, nrows, threads,
                               "fast-unshared"));
      }
    }
  }
  std::printf("\nthread scaling of the fast path, 1 thread / 2 threads:\n");
  for (const char* kind : {"evolved", "random"}) {
    for (int popsize : {100, 1000}) {
      for (int nrows : {10000, 100000, 1000000}) {
        // Evolved generations at 10^6 rows are never registered, so they are skipped here rather
        // than printed as dashes.
        if (nrows == 1000000 && std::string(kind) == "evolved") continue;
        const std::string label = std::string("default ") + kind + " pop " +
                                  std::to_string(popsize) + " rows " +
                                  std::to_string(nrows);
        print_ratio(r, label,
                    generation("default", kind, popsize, nrows, 1, "fast"),
                    generation("default", kind, popsize, nrows, 2, "fast"));
      }
    }
  }
}

// Nanoseconds per row and output of a linear fit benchmark, 0 when it did
// not run.
double fit_ns(const recording_reporter& r, int nrows, int lanes) {
  // For example, 1000 rows, 16 outputs and 32 µs per iteration give 32e-6 × 1e9 / 16000 = 2 ns; a
  // missing run gives 0.
  return seconds_of(r, fit_name(nrows, lanes)) * 1e9 /
         (static_cast<double>(nrows) * k_fit_outputs);
}

void print_fit_ratios(const recording_reporter& r) {
  std::printf(
      "\nlinear fit of %d outputs, ns per row and output; in brackets "
      "gsl_fit_linear / lockstep of K outputs:\n",
      k_fit_outputs);
  for (const int nrows : k_fit_rows) {
    const double gsl = fit_ns(r, nrows, 0);
    std::printf("  rows %-8d gsl %6.2f", nrows, gsl);
    for (const int lanes : k_fit_lanes_measured) {
      const double t = fit_ns(r, nrows, lanes);
      // The bracketed figure is GSL time divided by lockstep time, above 1 when lockstep is
      // faster; a missing time on either side prints dashes.
      if (gsl > 0 && t > 0) {
        std::printf("  K=%-2d %6.2f (%5.2f)", lanes, t, gsl / t);
      } else {
        std::printf("  K=%-2d %6s (%5s)", lanes, "-", "-");
      }
    }
    std::printf("\n");
  }
}

void print_pass_and_load(const recording_reporter& r) {
  std::printf("\nwhole pass, reference / fast:\n");
  // These names must match the pass benchmarks' registered names exactly, or a dash is printed.
  print_ratio(r, "200 generations rows 10000 threads 2",
              "pass/200 generations/rows:10000/threads:2/reference",
              "pass/200 generations/rows:10000/threads:2/fast");
  // The block is printed only when the load run was recorded; its counters come from run_load, so
  // at() finds each of them.
  if (const auto* load = r.find("load/rows:1000000/columns:6")) {
    std::printf(
        "\nloading 10^6 rows x 6 columns: %.1f MB/s, peak %.1f MB "
        "(%.1f MB more than before loading)\n",
        load->counters.at("bytes_per_second") / 1e6,
        load->counters.at("peak_MB"), load->counters.at("growth_MB"));
  }
}

void print_extended_ratios(const recording_reporter& r) {
  std::printf("\nextended search, the fit of 4 genes:\n");
  for (const int nrows : k_combination_rows) {
    const std::string rows = "rows " + std::to_string(nrows);
    // A ratio above 1 means the second fit is faster; the Gram run compared here is the one
    // without a repeated gene.
    print_ratio(r, rows + ", gsl_multifit_linear / QR fit",
                combination_name(nrows, "gsl"), combination_name(nrows, "qr"));
    print_ratio(r, rows + ", QR fit / Gram fit", combination_name(nrows, "qr"),
                combination_name(nrows, "gram"));
  }
  std::printf(
      "\nextended search, 40 generations of 4 islands of 200, rows "
      "%d:\n",
      k_extended_rows);
  // Both names come from extended_name, as at registration; 2 threads without reuse is never
  // registered and never looked up.
  print_ratio(r, "without reuse / with reuse (1 thread)",
              extended_name(k_extended_rows, 1, false),
              extended_name(k_extended_rows, 1, true));
  print_ratio(r, "1 thread / 2 threads",
              extended_name(k_extended_rows, 1, true),
              extended_name(k_extended_rows, 2, true));
}

}  // namespace
}  // namespace gepfit::bench

int main(int argc, char** argv) {
  using namespace gepfit::bench;
  benchmark::Initialize(&argc, argv);
  // Initialize removes the flags it knows; anything left over ends the program with status 1
  // before any benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // As the program does before an island search.
  gsl_set_error_handler_off();
  // Loading first, while the process holds little else.
  register_load_benchmarks();
  register_fit_benchmarks();
  register_generation_benchmarks();
  register_pass_benchmarks();
  register_extended_benchmarks();
  recording_reporter reporter;
  // Every result reaches the reporter here, and the printing below only reads what it recorded, so
  // a filtered run prints dashes for the benchmarks it left out.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_fit_ratios(reporter);
  print_generation_ratios(reporter);
  print_pass_and_load(reporter);
  print_extended_ratios(reporter);
  benchmark::Shutdown();
  return 0;
}
