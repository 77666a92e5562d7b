/*
 * Prints gepfit's --help screen. print_option_help gives the usage line and the positional
 * arguments, then the short options and then the long options. The short options show defaults
 * from default_settings for the classic search and from a default search_options for the extended
 * search. The whole-number long options come from k_count_fields, so their ranges and defaults are
 * the ones the search declares. A static_assert ties the bounds written into the text to the
 * constants they name, so changing a constant breaks the build until the lines are changed too.
 */
#include "app/option_help.h"

#include <omp.h>

#include <cstring>

#include "app/run_settings.h"
#include "expr/limits.h"
#include "islands/search.h"

namespace gepfit {
namespace {

// Every line holds at most 79 characters; descriptions start in column 16.

void print_short_options(std::FILE* out) {
  // The numbers 30, 10 and 4096 are written literally into the lines below, so this assert fails
  // the build when a constant changes.
  static_assert(k_max_file_vars == 30 && k_max_function_symbols == 10 &&
                    k_max_head == 4096,
                "the lines below name these bounds");
  // Where the two searches differ, the brackets show d's value first and x's after a semicolon.
  const run_settings d = default_settings();  // the classic search's
  const search_options x;                     // the extended search's
  std::fprintf(out,
               "Short options: a letter and its value, without a space "
               "(-p200); several may\n"
               "share one argument (-p200q2). Defaults in brackets, the "
               "extended search's\n"
               "after a semicolon where they differ.\n");
  std::fprintf(out,
               "-v#            Input columns to use, the first ones, 1 to 30 "
               "[%d]\n",
               d.max_vars);
  std::fprintf(out,
               "-o*            1-operand function symbols, 1 to 10 of them "
               "[%s]\n",
               d.functions1.c_str());
  std::fprintf(out,
               "-O*            2-operand function symbols, 1 to 10 of them "
               "[%s]\n",
               d.functions2.c_str());
  // max_iter is a long in both sets, hence %ld.
  std::fprintf(out,
               "-i#            Generations of each pass; extended: of the "
               "whole run, at least 1\n"
               "               [%ld; %ld]\n",
               d.max_iter, x.max_iter);
  std::fprintf(out, "-n#            Rows to read at most, at least 2 [%d]\n",
               d.max_rows);
  std::fprintf(out,
               "-h#            Head length of a gene, 1 to 4096 [%d; %d]\n",
               d.head_length, x.head);
  std::fprintf(out,
               "-c#            Fraction of the population that selection "
               "draws from, 0 to 1\n"
               "               [%g] (classic)\n",
               d.cutoff);
  std::fprintf(out, "-e#            R-square target, 0 to 1 [%g; %g]\n",
               d.r2_target, x.r2_target);
  std::fprintf(out, "-m#            Mutation rate, 0 to 1 [%g] (classic)\n",
               d.mutation);
  std::fprintf(out, "-x#            Crossover rate, 0 to 1 [%g] (classic)\n",
               d.crossover);
  std::fprintf(out, "-X#            Inversion rate, 0 to 1 [%g] (classic)\n",
               d.inversion);
  std::fprintf(out,
               "-p#            Population size, at least 2; extended: of each "
               "island [%d; %d]\n",
               d.popsize, x.popsize);
  // The extended default of -b is printed as the words "no limit", not read from x.
  std::fprintf(out,
               "-b#            Passes; extended: passes at most, at least 1 "
               "[%d; no limit]\n",
               d.npass);
  std::fprintf(out,
               "-q#            Verbose level: 0 quiet, 1 improvements, 2 also "
               "chromosomes and\n"
               "               trees [%d]\n",
               d.verbose);
  // omp_get_max_threads is asked at print time, so the number shown depends on the machine and the
  // OpenMP environment.
  std::fprintf(out,
               "-t#            Threads; below 1: the OpenMP default, %d here "
               "[%d]\n",
               omp_get_max_threads(), d.threads);
  std::fprintf(out, "-s#            Random seed, a whole number [%d]\n",
               d.seed);
  std::fprintf(out,
               "-!             Print help on the data file and the function "
               "symbols, and exit\n");
}

void print_long_options(std::FILE* out) {
  std::fprintf(out,
               "Long options: --name=VALUE or --name VALUE; an unknown name "
               "is an error.\n");
  std::fprintf(out,
               "--search=NAME  classic or extended [classic]. The extended "
               "search evolves\n"
               "               islands of multigene chromosomes with numeric "
               "constants,\n"
               "               combined by least squares, to find the exact "
               "law; -c, -m, -x\n"
               "               and -X do not apply to it. It reads a unit "
               "in square\n"
               "               brackets after each name of a header; the "
               "classic search\n"
               "               reads such fields as names\n");
  // The padding brings each description to column 16: "--" plus the name plus "=N" takes len + 4
  // characters and pad adds 11 - len, 15 in all. For "genes" the pad is 6 and "--genes=N" is 9
  // characters.
  for (const count_field& c : k_count_fields) {
    const count_option& o = c.option;
    const int pad = 11 - static_cast<int>(std::strlen(o.name));
    std::fprintf(out, "--%s=N%*s%s, %d to %d [%d]%s (extended)\n", o.name, pad,
                 "", o.about, o.range.low, o.range.high, o.fallback(), o.after);
  }
  // The limit's count is cast to long long to match %lld.
  std::fprintf(out,
               "--time=S       End after S seconds with the best model, S "
               "above 0 and at most\n"
               "               %lld (a year); -i then limits the "
               "generations only when\n"
               "               given. Without it there is no time limit, and "
               "one seed gives\n"
               "               one result (extended)\n",
               static_cast<long long>(k_longest_time_limit.count()));
  std::fprintf(out,
               "--checkpoint=F Save the search's state in file F at every "
               "migration\n"
               "               (extended)\n"
               "--resume=F     Go on from the state saved in file F, to the "
               "same end as a\n"
               "               run never stopped (extended)\n");
  std::fprintf(out,
               "--no-progress  No progress line on a terminal's standard "
               "error\n");
  std::fprintf(out, "--help         Print this help and exit\n");
  std::fprintf(out, "--version      Print the version and exit\n");
}

}  // namespace

// Prints the usage line and the arguments first, then the short options, then the long ones.
void print_option_help(std::FILE* out, const char* prog) {
  std::fprintf(out, "Usage: %s [options] infile [outfile]\n", prog);
  std::fprintf(out,
               "Finds a formula for the first column of infile from the "
               "other columns by Gene\n"
               "Expression Programming, and writes it to outfile, a key file "
               "that gepkey reads.\n"
               "infile         Data file: one row a line, the target first; "
               "a header line is\n"
               "               optional [required]\n"
               "outfile        Key file to write [none]\n");
  print_short_options(out);
  print_long_options(out);
}

}  // namespace gepfit
