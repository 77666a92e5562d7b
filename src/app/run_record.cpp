/*
 * Fills a run's summary from its settings and data, and writes the key file while interrupts are
 * held, reporting any problem on the given output.
 */
#include "app/run_record.h"

#include "keyfile/key_file.h"
#include "runtime/interrupt.h"
#include "runtime/version.h"

namespace gepfit {

run_summary describe_run(const run_settings& s, const dataset& data) {
  run_summary summary;
  summary.functions1 = s.functions1;
  summary.functions2 = s.functions2;
  // Names and units are copied only from a header; a file without one leaves the summary's
  // defaults.
  if (data.has_header) {
    summary.names = data.names;
    summary.units = data.units;
  }
  summary.version = program_version();
  run_parameters& p = summary.parameters;
  p.seed = s.seed;
  p.max_vars = s.max_vars;
  p.max_iter = s.max_iter;
  p.max_rows = s.max_rows;
  p.head_length = s.head_length;
  p.popsize = s.popsize;
  p.npass = s.npass;
  p.cutoff = s.cutoff;
  p.r2_target = s.r2_target;
  p.mutation = s.mutation;
  p.crossover = s.crossover;
  p.inversion = s.inversion;
  p.nrows = data.nrows;
  return summary;
}

bool save_key_file(const std::string& path,
                   int initial_nvars,
                   int npass,
                   const key_link* first,
                   const run_summary& summary,
                   std::FILE* out) {
  std::fflush(out);
  // The hold lasts until the function returns, so a Ctrl-C waits until the file is written and the
  // messages are printed.
  const interrupt_hold hold;
  std::string problem;
  const bool written =
      write_keyfile(path, initial_nvars, npass, first, &problem, &summary);
  // A problem message can come even when the file was written, so it is printed apart from the
  // failure line.
  if (!problem.empty()) std::fprintf(out, "%s\n", problem.c_str());
  if (!written) std::fprintf(out, "Error writing key file %s.\n", path.c_str());
  return written;
}

}  // namespace gepfit
