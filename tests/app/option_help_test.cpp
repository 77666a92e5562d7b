// --help states the values each option takes, and the checks take exactly
// those: the ends of a range pass, the values just past them are refused.
#include "app/option_help.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "support/capture.h"

namespace gepfit {
namespace {

// One option as --help lists it: its first word ("-v#", "--genes=N") and
// its description, continuation lines joined.
struct help_entry {
  std::string flag;
  std::string text;
};

std::vector<help_entry> help_entries() {
  testing::captured_stream out;
  print_option_help(out.get(), "gepfit");
  std::vector<help_entry> entries;
  std::istringstream lines(out.text());
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("-", 0) == 0) {
      const std::size_t space = line.find(' ');
      entries.push_back({line.substr(0, space),
                         space == std::string::npos ? "" : line.substr(space)});
      inside = true;
    } else if (inside && line.rfind(" ", 0) == 0) {
      entries.back().text += line.substr(line.find_first_not_of(' ') - 1);
    } else {
      inside = false;
    }
  }
  return entries;
}

// Whether gepfit takes `args` (then a data file name): scanned and checked
// as the program does, with the extended search's own checks.
bool takes(std::vector<std::string> args) {
  args.insert(args.begin(), "gepfit");
  args.push_back("data.csv");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  testing::captured_stream out, err;
  run_settings s = default_settings();
  if (scan_options(static_cast<int>(argv.size()), argv.data(), s, out.get(),
                   err.get()) != scan_outcome::proceed) {
    return false;
  }
  if (s.extended) apply_extended_defaults(s);
  return check_settings(s, err.get()) &&
         (!s.extended || check_extended_settings(s, out.get(), err.get()));
}

// The values an option takes, as its description states them.
struct stated_range {
  std::optional<double> low;
  std::optional<double> high;
  bool low_open = false;  // "above": the low end itself is refused
  bool extended = false;  // stated for the extended search
};

std::optional<stated_range> range_in(const std::string& text) {
  static const std::regex closed(R"((-?[0-9.]+) to ([0-9.]+))");
  static const std::regex at_least(R"(at least ([0-9]+))");
  static const std::regex above(R"(above ([0-9.]+) and at most ([0-9.]+))");
  std::smatch m;
  stated_range r;
  if (std::regex_search(text, m, above)) {
    r.low = std::stod(m[1]);
    r.high = std::stod(m[2]);
    r.low_open = true;
  } else if (std::regex_search(text, m, closed)) {
    r.low = std::stod(m[1]);
    r.high = std::stod(m[2]);
  } else if (std::regex_search(text, m, at_least)) {
    r.low = std::stod(m[1]);
  } else {
    return std::nullopt;
  }
  const std::size_t extended = text.find("extended:");
  r.extended = text.find("(extended)") != std::string::npos ||
               (extended != std::string::npos &&
                extended < static_cast<std::size_t>(m.position(0)));
  return r;
}

std::string number_text(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The command line that gives the option of `flag` the value `value`: a
// number, or for a function set ("-o*") a word of that many symbols.
std::string argument(const std::string& flag, double value) {
  if (flag.rfind("--", 0) == 0) {
    return flag.substr(0, flag.find('=')) + "=" + number_text(value);
  }
  if (flag.back() == '*') {
    const std::string symbols = "ACDELQRSACDELQRS";
    return flag.substr(0, 2) + symbols.substr(0, static_cast<int>(value));
  }
  return flag.substr(0, 2) + number_text(value);
}

TEST(OptionHelpTest, RangesAreTheOnesTheChecksTake) {
  // Whole numbers step by 1, real values by the next double.
  const std::set<std::string> real_values = {"-c#", "-e#", "-m#",
                                             "-x#", "-X#", "--time=S"};
  // Every option whose values are bounded states its bounds.
  std::set<std::string> bounded = {
      "-v#",      "-o*",           "-O*",
      "-i#",      "-n#",           "-h#",
      "-c#",      "-e#",           "-m#",
      "-x#",      "-X#",           "-p#",
      "-b#",      "--genes=N",     "--islands=N",
      "--tune=N", "--constants=N", "--transforms=N",
      "--time=S"};
  for (const help_entry& e : help_entries()) {
    const std::optional<stated_range> r = range_in(e.text);
    if (!r) continue;
    SCOPED_TRACE(e.flag + e.text);
    bounded.erase(e.flag);
    const bool real = real_values.count(e.flag) > 0;
    const auto below = [&](double v) {
      return real ? std::nextafter(v, -HUGE_VAL) : v - 1;
    };
    const auto above = [&](double v) {
      return real ? std::nextafter(v, HUGE_VAL) : v + 1;
    };
    const auto run = [&](double value) {
      std::vector<std::string> args = {argument(e.flag, value)};
      if (r->extended) args.push_back("--search=extended");
      SCOPED_TRACE(args[0]);
      return takes(args);
    };
    if (r->low) {
      EXPECT_EQ(run(*r->low), !r->low_open);
      EXPECT_FALSE(run(below(*r->low)));
      if (r->low_open) {
        EXPECT_TRUE(run(above(*r->low)));
      }
    }
    if (r->high) {
      EXPECT_TRUE(run(*r->high));
      EXPECT_FALSE(run(above(*r->high)));
    }
  }
  EXPECT_TRUE(bounded.empty())
      << "no range stated for " << ::testing::PrintToString(bounded);
}

TEST(OptionHelpTest, DefaultsAreTheOnesARunTakes) {
  // The bracketed defaults of a few options against the settings a command
  // line without them gives, in both searches.
  run_settings classic = default_settings();
  run_settings extended = default_settings();
  extended.extended = true;
  apply_extended_defaults(extended);
  const struct {
    const char* flag;
    std::string shown;
  } cases[] = {
      {"-i#", "[" + std::to_string(classic.max_iter) + "; " +
                  std::to_string(extended.max_iter) + "]"},
      {"-h#", "[" + std::to_string(classic.head_length) + "; " +
                  std::to_string(extended.head_length) + "]"},
      {"-p#", "[" + std::to_string(classic.popsize) + "; " +
                  std::to_string(extended.popsize) + "]"},
      {"-e#", "[0.95; 0.99999]"},
      {"--genes=N", "[" + std::to_string(extended.genes) + "]"},
      {"--transforms=N", "[" + std::to_string(extended.transforms) + "]"},
  };
  const std::vector<help_entry> entries = help_entries();
  EXPECT_EQ(classic.r2_target, 0.95);
  EXPECT_EQ(extended.r2_target, 0.99999);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    bool found = false;
    for (const help_entry& e : entries) {
      if (e.flag != c.flag) continue;
      found = true;
      EXPECT_NE(e.text.find(c.shown), std::string::npos) << e.text;
    }
    EXPECT_TRUE(found);
  }
}

TEST(OptionHelpTest, LinesFitEightyColumns) {
  testing::captured_stream out;
  print_option_help(out.get(), "gepfit");
  std::istringstream lines(out.text());
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 79u) << line;
  }
}

}  // namespace
}  // namespace gepfit
