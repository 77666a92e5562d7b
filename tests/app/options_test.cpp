/*
 * Checks how the command line becomes run settings and which settings the checks then refuse. Each
 * case goes through scan, which puts the program name in front, calls scan_options and keeps what
 * it wrote to its two streams. Cases then compare the whole settings through describe, or pass
 * them to check_settings and compare the exact message. The extended-search cases scan with
 * --search=extended, then call apply_extended_defaults, and only then check_extended_settings,
 * since its -i and -b checks see the values those defaults put in. The last case ties
 * k_count_fields to the defaults, the accepted ranges and extended_search_text.
 */
#include "app/options.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <climits>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/capture.h"

namespace gepfit {
namespace {

// One scan's result. The settings start at default_settings, so a case's expected settings are the
// defaults plus only the changes it lists. The outcome starts at proceed.
struct scan_run {
  run_settings settings = default_settings();
  scan_outcome outcome = scan_outcome::proceed;
  std::string out;
  std::string err;
};

// args is taken by value because argv needs writable char pointers into strings that outlive the
// call. Putting "gepfit" first makes the options start at argv[1], as on a real command line. The
// pointers stay valid because args is not resized once argv is built.
scan_run scan(std::vector<std::string> args) {
  args.insert(args.begin(), "gepfit");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  testing::captured_stream out, err;
  scan_run run;
  run.outcome = scan_options(static_cast<int>(argv.size()), argv.data(),
                             run.settings, out.get(), err.get());
  run.out = out.text();
  run.err = err.text();
  return run;
}

// Every field on one line, so that a failure shows what differs.
std::string describe(const run_settings& s) {
  std::ostringstream text;
  // Each field is tagged with the letter of its short option. has_infile and has_outfile are
  // printed beside the names, so a flag set with an empty name, as "-" gives, still shows.
  text << "v" << s.max_vars << " o" << s.functions1 << " O" << s.functions2
       << " i" << s.max_iter << " n" << s.max_rows << " h" << s.head_length
       << " c" << s.cutoff << " e" << s.r2_target << " m" << s.mutation << " x"
       << s.crossover << " X" << s.inversion << " p" << s.popsize << " b"
       << s.npass << " q" << s.verbose << " t" << s.threads << " s" << s.seed
       << " in" << s.has_infile << "[" << s.infile << "] out" << s.has_outfile
       << "[" << s.outfile << "]";
  return text.str();
}

// The help text goes to the error stream. A case shows help exactly when err starts with this
// line.
const char k_help_start[] =
    "The program implements the Gene Expression Programming (GEP) "
    "algorithm.\n";

// Each case lists its expected changes to the defaults, the text expected on out, and whether
// scanning stops. A stop with help must end as done; a stop without help must end as error.
TEST(ScanOptionsTest, ReadsEveryForm) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    void (*change)(run_settings&);  // expected changes to the defaults
    std::string out = "";
    bool stops = false;
    bool shows_help = false;
  } cases[] = {
      {"chained",
       {"-p200q2"},
       [](run_settings& s) {
         // One argument can hold several letters, each followed by its own number: "-p200q2" sets
         // -p to 200, then -q to 2.
         s.popsize = 200;
         s.verbose = 2;
       }},
      {"truncated", {"-h2.9"}, [](run_settings& s) { s.head_length = 2; }},
      {"exponent", {"-p1e2"}, [](run_settings& s) { s.popsize = 100; }},
      {"chained reals",
       {"-e0.5x.25"},
       [](run_settings& s) {
         s.r2_target = 0.5;
         s.crossover = 0.25;
       }},
      {"hexadecimal", {"-i0x10"}, [](run_settings& s) { s.max_iter = 16; }},
      {"octal", {"-i010"}, [](run_settings& s) { s.max_iter = 8; }},
      {"integer stops at e",
       {"-i1e4"},
       [](run_settings& s) {
         // An integer option reads only "1" of "1e4". The 'e' then begins option -e, which reads 4
         // as a real, so r2_target becomes 4 even though checks would refuse it later.
         s.max_iter = 1;
         s.r2_target = 4;
       }},
      {"no number reads 0",
       {"-pq3"},
       [](run_settings& s) {
         // A letter with no number after it reads 0, and the next letter starts at once.
         s.popsize = 0;
         s.verbose = 3;
       }},
      {"value as its own argument",
       {"-p", "200"},
       [](run_settings& s) {
         // "-p" alone reads 0. The next argument "200" is then not its value but the first
         // positional name, taken as the input file.
         s.popsize = 0;
         s.has_infile = true;
         s.infile = "200";
       }},
      {"later overrides",
       {"-p5", "-p6"},
       [](run_settings& s) { s.popsize = 6; }},
      {"ten symbols",
       {"-oABCDEFGHIJ"},
       [](run_settings& s) { s.functions1 = "ABCDEFGHIJ"; }},
      {"word ends the argument",
       {"-O +- p5", "-q0"},
       [](run_settings& s) {
         // The word may follow spaces inside the argument and ends at the next space. The " p5"
         // after it is dropped, so popsize keeps its default.
         s.functions2 = "+-";
         s.verbose = 0;
       }},
      {"no word", {"-o"}, [](run_settings&) {}, "-o error.\n", true},
      {"eleven symbols",
       {"-O+-*/^ABCDEF"},
       [](run_settings&) {},
       "-O error.\n",
       true},
      {"unknown letter",
       {"-p5", "-z", "-p7"},
       [](run_settings& s) { s.popsize = 5; },
       "No such option: z\n",
       true},
      {"unknown letter before help",
       {"-z", "-!"},
       [](run_settings&) {},
       "No such option: z\n",
       true},
      {"help after a bad value",
       {"-x5", "-!", "-z"},
       [](run_settings& s) { s.crossover = 5; },
       "",
       true,
       true},
      {"two positionals",
       {"in.csv", "-q2", "out.key"},
       [](run_settings& s) {
         // Positional names fill the input file first and then the output file, with options
         // allowed between them.
         s.verbose = 2;
         s.has_infile = s.has_outfile = true;
         s.infile = "in.csv";
         s.outfile = "out.key";
       }},
      {"three positionals",
       {"a", "b", "c"},
       [](run_settings& s) {
         // A third name prints an error on out, but scanning still proceeds with the first two
         // names kept.
         s.has_infile = s.has_outfile = true;
         s.infile = "a";
         s.outfile = "b";
       },
       "Argument count error.\n"},
      {"lone dash", {"-"}, [](run_settings& s) { s.has_infile = true; }},
      {"int too large",
       {"-p1e20"},
       [](run_settings& s) { s.popsize = INT_MAX; }},
      {"int too small",
       {"-n-1e20"},
       [](run_settings& s) { s.max_rows = INT_MIN; }},
      {"int infinite", {"-binf"}, [](run_settings& s) { s.npass = INT_MAX; }},
      {"int not a number", {"-pnan"}, [](run_settings& s) { s.popsize = 0; }},
      {"iterations too large",
       {"-i99999999999"},
       [](run_settings& s) { s.max_iter = INT32_MAX; }},
      {"iterations too small",
       {"-i-99999999999"},
       [](run_settings& s) { s.max_iter = INT32_MIN; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scan_run run = scan(c.args);
    run_settings expected = default_settings();
    c.change(expected);
    EXPECT_EQ(describe(run.settings), describe(expected));
    EXPECT_EQ(run.out, c.out);
    // Which outcome a stopping case must give: done when it showed help, error otherwise. A case
    // that does not stop must give proceed.
    const scan_outcome stop =
        c.shows_help ? scan_outcome::done : scan_outcome::error;
    EXPECT_EQ(run.outcome, c.stops ? stop : scan_outcome::proceed);
    // Only help writes to err while scanning. Every other message, errors included, goes to out.
    EXPECT_EQ(run.err.starts_with(k_help_start), c.shows_help);
    if (!c.shows_help) {
      EXPECT_EQ(run.err, "");
    }
  }
}

// check_settings writes a single message, for the first value it refuses, and returns false. The
// cases fix the order: -p before -n, -e before the -v check, -X before the 30-terminal limit. The
// bounds 0 and 1 of the rates pass, and nan fails. -h0 and -h4097 give different messages.
TEST(CheckSettingsTest, ReportsFirstFailureInOrder) {
  const std::string p = "-p error: Population size must be greater than 1.\n";
  const std::string e = "-e error: R-square threshold must range in 0 ~ 1.\n";
  const std::string m = "-m error: Permution rate must range in 0 ~ 1.\n";
  const std::string X = "-X error: Inversion rate must range in 0 ~ 1.\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;  // empty when the values pass
  } cases[] = {
      {{}, ""},
      {{"-c0", "-e0", "-m0", "-x0", "-X0"}, ""},
      {{"-c1", "-e1", "-m1", "-x1", "-X1"}, ""},
      {{"-v30"}, ""},
      {{"-p1"}, p},
      {{"-p1n1"}, p},
      {{"-n1"}, "-n error: Max rows must be greater than 1.\n"},
      {{"-h0"}, "-h error: Gene head length must be greater than 0.\n"},
      {{"-h4096"}, ""},
      {{"-h4097"}, "-h error: Gene head length must range in 1 ~ 4096.\n"},
      {{"-h100000"}, "-h error: Gene head length must range in 1 ~ 4096.\n"},
      {{"-c1.5"}, "-c error: Cutoff rate must range in 0 ~ 1.\n"},
      {{"-e1.01"}, e},
      {{"-enan"}, e},
      {{"-m-0.1"}, m},
      {{"-mnan"}, m},
      {{"-x2"}, "-x error: Crossover rate must range in 0 ~ 1.\n"},
      {{"-X-0.5"}, X},
      {{"-X2", "-v31"}, X},
      {{"-v31"}, "# terminals cannot exceed 30. \n"},
      {{"-v0"}, "-v error: Number of input vars must be greater than 0.\n"},
      {{"-v0", "-e2"}, e},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    run_settings settings = scan(c.args).settings;
    testing::captured_stream err;
    // The result is true exactly when no message is expected, and the written text must match it
    // whole.
    EXPECT_EQ(check_settings(settings, err.get()), c.err.empty());
    EXPECT_EQ(err.text(), c.err);
  }
}

// check_settings replaces a thread count below 1 with omp_get_max_threads() and keeps a positive
// count as given.
TEST(CheckSettingsTest, ThreadCountBelowOneTakesRuntimeDefault) {
  const struct {
    const char* arg;
    int threads;
  } cases[] = {{"-t0", omp_get_max_threads()},
               {"-t-3", omp_get_max_threads()},
               {"-t7", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    run_settings settings = scan({c.arg}).settings;
    testing::captured_stream err;
    EXPECT_TRUE(check_settings(settings, err.get()));
    EXPECT_EQ(settings.threads, c.threads);
  }
}

// Long options take "--name=value" or "--name value". In the second form the next argument is the
// value, so "data" after "extended" becomes the input name. A later --search overrides an earlier
// one. A value with trailing characters such as "2x" is refused whole, and a missing value is
// reported as "nothing". The expected text is "x" or "-" for the search, then genes, islands and
// constants.
TEST(LongOptionsTest, ChooseTheSearchAndItsSettings) {
  struct Case {
    std::vector<std::string> args;
    scan_outcome outcome;
    std::string text;  // the search's settings, or what went wrong
  } cases[] = {
      {{"--search=extended"}, scan_outcome::proceed, "x g6 i4 c10"},
      {{"--search", "extended", "data"}, scan_outcome::proceed, "x g6 i4 c10"},
      {{"--search=extended", "--genes=6", "--islands", "2", "--constants=0"},
       scan_outcome::proceed,
       "x g6 i2 c0"},
      {{"--search=extended", "--search=classic"},
       scan_outcome::proceed,
       "- g6 i4 c10"},
      {{"--search=fast"},
       scan_outcome::error,
       "--search error: fast is no valid value: give classic or "
       "extended.\n"},
      {{"--search"},
       scan_outcome::error,
       "--search error: nothing is no valid value: give classic or "
       "extended.\n"},
      {{"--genes=0"},
       scan_outcome::error,
       "--genes error: 0 is no valid value: give a whole number from 1 "
       "to 16.\n"},
      {{"--genes=17"},
       scan_outcome::error,
       "--genes error: 17 is no valid value: give a whole number from 1 "
       "to 16.\n"},
      {{"--islands=2x"},
       scan_outcome::error,
       "--islands error: 2x is no valid value: give a whole number from 1 "
       "to 64.\n"},
      {{"--constants=-1"},
       scan_outcome::error,
       "--constants error: -1 is no valid value: give a whole number "
       "from 0 to 100.\n"},
      {{"--tune=1001"},
       scan_outcome::error,
       "--tune error: 1001 is no valid value: give a whole number from 0 "
       "to 1000.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const scan_run run = scan(c.args);
    EXPECT_EQ(run.outcome, c.outcome);
    // Long-option errors go to err, unlike short-option errors, and nothing is written to out.
    EXPECT_EQ(run.out, "");
    if (c.outcome == scan_outcome::error) {
      EXPECT_EQ(run.err, c.text);
      continue;
    }
    const run_settings& s = run.settings;
    EXPECT_EQ((s.extended ? "x g" : "- g") + std::to_string(s.genes) + " i" +
                  std::to_string(s.islands) + " c" +
                  std::to_string(s.constants),
              c.text);
  }
}

// apply_extended_defaults gives -p, -i, -h, -e and -b their extended values only where they still
// hold the classic defaults. Values the command line set, as in the second scan, come through
// unchanged.
TEST(LongOptionsTest, ExtendedDefaultsGiveWayToShortOptions) {
  run_settings defaults = scan({}).settings;
  apply_extended_defaults(defaults);
  EXPECT_EQ(describe(defaults), describe([] {
              run_settings s = default_settings();
              s.popsize = 200;
              s.max_iter = 2000;
              s.head_length = 6;
              s.r2_target = 0.99999;
              s.npass = 0;  // no limit
              return s;
            }()));
  run_settings given = scan({"-p50i7h3", "-e0.9", "-b2"}).settings;
  const std::string before = describe(given);
  apply_extended_defaults(given);
  EXPECT_EQ(describe(given), before);
}

// Any extended-search setting given without --search=extended fails check_settings with one
// message naming all five options. The second call checks only the result; its err still holds the
// first message.
TEST(LongOptionsTest, SearchSettingsNeedTheExtendedSearch) {
  run_settings settings = scan({"--islands=3"}).settings;
  testing::captured_stream err;
  EXPECT_FALSE(check_settings(settings, err.get()));
  EXPECT_EQ(err.text(),
            "--genes, --islands, --constants, --tune and --transforms need "
            "--search=extended.\n");
  settings = scan({"--islands=3", "--search=extended"}).settings;
  EXPECT_TRUE(check_settings(settings, err.get()));
}

// The extended checks refuse -i and -b below 1, which check_settings lets through, and reporting
// -i before -b. They reject -o/-O words holding symbols they do not know, such as '?', 'b', '~'
// and 'z'. Symbol errors go to out and the -i/-b errors to err, and -o is reported before -O.
TEST(ExtendedChecksTest, RefuseWhatTheExtendedSearchCannotRun) {
  const std::string i =
      "-i error: Maximum iterations must be greater than 0.\n";
  const std::string b =
      "-b error: Number of GEP passes must be greater than 0.\n";
  struct Case {
    std::vector<std::string> args;
    std::string out;  // the -o/-O error, as the scanner prints it
    std::string err;
  } cases[] = {
      {{}, "", ""},
      {{"-i1", "-b1"}, "", ""},
      {{"-i0"}, "", i},
      {{"-i-5"}, "", i},
      {{"-i-99999999999"}, "", i},
      {{"-b0"}, "", b},
      {{"-b-1"}, "", b},
      {{"-i0", "-b0"}, "", i},
      {{"-o?"}, "-o error.\n", ""},
      {{"-oAb"}, "-o error.\n", ""},
      {{"-oA~"}, "-o error.\n", ""},
      {{"-O+?"}, "-O error.\n", ""},
      {{"-O+z"}, "-O error.\n", ""},
      {{"-o?", "-O+?"}, "-o error.\n", ""},
      {{"-oACDELQRS", "-O+-*/^"}, "", ""},
      // Symbols that compute nothing are still no terminal.
      {{"-oA#", "-O+%"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    args.push_back("--search=extended");
    run_settings settings = scan(args).settings;
    apply_extended_defaults(settings);
    // The classic checks must pass, so any refusal here comes from check_extended_settings. A
    // failure message would go to the real stderr.
    ASSERT_TRUE(check_settings(settings, stderr));
    testing::captured_stream out, err;
    EXPECT_EQ(check_extended_settings(settings, out.get(), err.get()),
              c.out.empty() && c.err.empty());
    EXPECT_EQ(out.text(), c.out);
    EXPECT_EQ(err.text(), c.err);
  }
}

// Each k_count_fields entry pairs a pointer to a run_settings member with a count_option giving
// its name, whole-number range and fallback. extended_search_text of the defaults must read
// "--search=extended" followed by " --name=fallback" for each entry in table order.
TEST(ExtendedChecksTest, OneTableGivesDefaultsRangesAndSearchText) {
  // Every option takes its bounds and refuses just past them; the settings
  // start at the option's default.
  const run_settings defaults = default_settings();
  std::string expected_text = "--search=extended";
  for (const count_field& c : k_count_fields) {
    const count_option& o = c.option;
    SCOPED_TRACE(o.name);
    EXPECT_EQ(defaults.*c.field, o.fallback());
    EXPECT_LE(o.range.low, o.fallback());
    EXPECT_LE(o.fallback(), o.range.high);
    const std::string name = std::string("--") + o.name + "=";
    // Both ends pass and the values one past them fail. For genes, whose range is 1 to 16, 1 and
    // 16 proceed and are stored, while 0 and 17 give error.
    for (const int value :
         {o.range.low, o.range.high, o.range.low - 1, o.range.high + 1}) {
      const scan_run run = scan({name + std::to_string(value)});
      const bool inside = value >= o.range.low && value <= o.range.high;
      EXPECT_EQ(run.outcome,
                inside ? scan_outcome::proceed : scan_outcome::error);
      if (inside) {
        EXPECT_EQ(run.settings.*c.field, value);
      }
    }
    expected_text += " " + name + std::to_string(o.fallback());
  }
  EXPECT_EQ(extended_search_text(defaults), expected_text);
}

}  // namespace
}  // namespace gepfit
