// --time: a number of seconds above 0 for the extended search, which then
// has no generation limit unless -i gives one.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/extended_mapping.h"
#include "app/options.h"
#include "support/capture.h"

namespace gepfit {
namespace {

// What check reports: whether every stage accepted the line, the settings as those stages left
// them, and everything written to both streams.
struct checked {
  bool ok = false;
  run_settings settings = default_settings();
  std::string err;
};

// Scans and checks a command line as gepfit does.
checked check(std::vector<std::string> args) {
  // The program name and a data file are added, so cases give only options; a trailing --time with
  // no value takes data.csv as its value.
  args.insert(args.begin(), "gepfit");
  args.push_back("data.csv");
  std::vector<char*> argv;
  // argv points into the strings of args, which therefore must stay alive and unchanged until the
  // scan is done.
  for (std::string& arg : args) argv.push_back(arg.data());
  testing::captured_stream out, err;
  checked c;
  run_settings& s = c.settings;
  c.ok = scan_options(static_cast<int>(argv.size()), argv.data(), s, out.get(),
                      err.get()) == scan_outcome::proceed;
  if (c.ok && s.extended) apply_extended_defaults(s);
  // The checks short-circuit, so once one stage fails the later ones do not run and add no
  // messages.
  c.ok = c.ok && check_settings(s, err.get()) &&
         (!s.extended || check_extended_settings(s, out.get(), err.get()));
  // Standard output comes first, then the error stream, so a test sees both as one text.
  c.err = out.text() + err.text();
  return c;
}

TEST(TimeOptionTest, TakesSecondsAboveZeroOnly) {
  const struct {
    const char* value;
    // 31536000 seconds is 365 days and the largest value taken; the next double above it, 3.2e7,
    // -0, nan and inf are all refused.
    double seconds;  // 0: refused
  } cases[] = {
      {"60", 60},     {"0.25", 0.25},
      {"1e-3", 1e-3}, {"31536000", 31536000},  // a year
      {"-1", 0},      {"0", 0},
      {"x", 0},       {"", 0},
      {"5s", 0},      {"nan", 0},
      {"inf", 0},     {"31536000.000000004", 0},  // the next double
      {"3.2e7", 0},   {"-0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const checked run =
        check({"--search=extended", std::string("--time=") + c.value});
    EXPECT_EQ(run.ok, c.seconds > 0);
    if (c.seconds > 0) {
      EXPECT_EQ(run.settings.time_limit, c.seconds);
      EXPECT_EQ(run.err, "");
    } else {
      // The message repeats the value exactly as given, even when it is empty.
      EXPECT_EQ(run.err, std::string("--time error: ") + c.value +
                             " is no valid value: give seconds above 0, at "
                             "most 31536000.\n");
    }
  }
  // The value may be the next argument, and may not be missing.
  EXPECT_TRUE(check({"--search=extended", "--time", "2"}).ok);
  // With nothing after --time, the data file name is taken as the value and refused.
  const checked missing = check({"--search=extended", "--time"});
  EXPECT_EQ(missing.err,
            "--time error: data.csv is no valid value: give seconds above 0, "
            "at most 31536000.\n");
}

TEST(TimeOptionTest, NeedsTheExtendedSearch) {
  // The empty string stands for giving no --search option at all.
  for (const char* search : {"", "--search=classic"}) {
    SCOPED_TRACE(search);
    std::vector<std::string> args = {"--time=5"};
    if (*search != '\0') args.push_back(search);
    const checked run = check(args);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.err, "--time needs --search=extended.\n");
  }
}

TEST(TimeOptionTest, LiftsTheGenerationLimitUnlessGiven) {
  const struct {
    std::vector<std::string> args;
    // -1 means no generation limit, as in the case with --time and without -i.
    long max_iter;
    // The time limit in nanoseconds, 0 for none; 1.5 seconds is 1500000000.
    std::int64_t nanoseconds;
  } cases[] = {
      {{}, 2000, 0},
      {{"--time=1.5"}, -1, 1500000000},
      {{"--time=1.5", "-i300"}, 300, 1500000000},
      {{"-i300"}, 300, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    args.push_back("--search=extended");
    const checked run = check(args);
    ASSERT_TRUE(run.ok) << run.err;
    EXPECT_EQ(run.settings.max_iter, c.max_iter);
    // The converted settings must carry the same limits; time_limit's count is in nanoseconds.
    const search_options s = search_options_for(run.settings);
    EXPECT_EQ(s.max_iter, c.max_iter);
    EXPECT_EQ(s.time_limit.count(), c.nanoseconds);
    EXPECT_EQ(s.npass, 0);  // no limit on passes unless -b gives one
    const bool timed = c.nanoseconds > 0;
    // The settings text names --time only when a limit was given.
    EXPECT_EQ(extended_search_text(run.settings).find(" --time=1.5") !=
                  std::string::npos,
              timed);
  }
}

}  // namespace
}  // namespace gepfit
