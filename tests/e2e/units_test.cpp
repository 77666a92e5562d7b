// Units in a data file's header: the extended search reads them, says
// what they imply and keeps them in the key file; a header whose units
// cannot be read ends the run with one line before any search; the
// classic search reads the header as names, as it always has.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace gepfit::testing {
namespace {

// F = q1 q2 / (4 pi eps r^2) over 60 rows under `header`.
std::string coulomb_rows(const std::string& header) {
  std::string text = header + "\n";
  for (int i = 0; i < 60; ++i) {
    const double q1 = 1 + (i % 7) * 0.5, q2 = 1 + (i % 5) * 0.7,
                 eps = 1 + (i % 3) * 1.1, r = 1 + (i % 11) * 0.3;
    char line[160];
    std::snprintf(line, sizeof line, "%.17g,%.17g,%.17g,%.17g,%.17g\n",
                  q1 * q2 / (4 * M_PI * eps * r * r), q1, q2, eps, r);
    text += line;
  }
  return text;
}

const char* const k_units = "F[N],q1[C],q2[C],eps[F/m],r[m]";

TEST(UnitsTest, TheExtendedSearchSaysAndKeepsWhatTheUnitsImply) {
  const temp_folder dir;
  write_file(dir / "c.csv", coulomb_rows(k_units));
  const run_result run = run_gepfit(
      {dir / "c.csv", dir / "c.key", "--search=extended", "-i30", "-t1"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Units: F [N]; q1 [C], q2 [C], eps [F/m], r [m]\n"
                         "Dimensional analysis: F = q1^2/(eps*r^2) * "
                         "f(q2/q1)\n"),
            std::string::npos)
      << run.out;
  // The law is written over the names, never over "q1[C]".
  EXPECT_EQ(run.out.find("q1[C]*"), std::string::npos) << run.out;
  const run_result show = run_gepkey({"show", dir / "c.key"});
  ASSERT_EQ(show.status, 0) << show.err;
  EXPECT_NE(show.out.find("Inputs: q1 q2 eps r\nUnits: F [N]; q1 [C], q2 [C], "
                          "eps [F/m], r [m]\nDimensional analysis: F = "
                          "q1^2/(eps*r^2) * f(q2/q1)\n"),
            std::string::npos)
      << show.out;
  // A prediction file in the model's units is read by name; one in
  // other units of a column is refused.
  write_file(dir / "cm.csv", coulomb_rows("F[N],q1[C],q2[C],eps[F/m],r[cm]"));
  EXPECT_EQ(run_gepkey({"predict", dir / "c.key", dir / "c.csv"}).status, 0);
  const run_result cm = run_gepkey({"predict", dir / "c.key", dir / "cm.csv"});
  EXPECT_EQ(cm.status, 1);
  EXPECT_NE(cm.err.find("column r is in cm, but the model reads it in m"),
            std::string::npos)
      << cm.err;
}

TEST(UnitsTest, SameKeyAtOneAndTwoThreadsAndTheClassicSearchIgnoresUnits) {
  const temp_folder dir;
  write_file(dir / "c.csv", coulomb_rows(k_units));
  const auto key = [&](const std::string& data, const std::string& threads) {
    const std::string out = dir / (data + threads + ".key");
    const run_result run = run_gepfit({dir / data, out, "--search=extended",
                                       "-i40", "-t" + threads});
    EXPECT_EQ(run.status, 0) << run.out;
    return read_file(out);
  };
  EXPECT_EQ(key("c.csv", "1"), key("c.csv", "2"));
  // The classic search reads the header's fields as names, units and all.
  const run_result classic =
      run_gepfit({dir / "c.csv", dir / "classic.key", "-i50", "-b2"});
  EXPECT_EQ(classic.status, 0) << classic.out;
  EXPECT_EQ(classic.out.find("Dimensional analysis"), std::string::npos);
  // Its key predicts on the file by those names.
  const run_result predicted =
      run_gepkey({"predict", "--score", dir / "classic.key", dir / "c.csv"});
  EXPECT_EQ(predicted.status, 0) << predicted.err;
}

// The README's example of units: its command, at the defaults, prints
// the lines the README shows and ends with the law it names.
TEST(UnitsTest, TheReadmesExamplePrintsWhatTheReadmeShows) {
  const std::string readme = read_file(example("../README.md"));
  const std::string command =
      "./build/gepfit --search=extended examples/coulomb.csv "
      "build/coulomb.key\n";
  ASSERT_NE(readme.find(command), std::string::npos);
  const temp_folder dir;
  const run_result run = run_gepfit(
      {"--search=extended", example("coulomb.csv"), dir / "coulomb.key"});
  ASSERT_EQ(run.status, 0) << run.out;
  const std::size_t units = run.out.find("\nUnits: ");
  ASSERT_NE(units, std::string::npos) << run.out;
  const std::size_t end = run.out.find('\n', run.out.find('\n', units + 1) + 1);
  const std::string shown = run.out.substr(units + 1, end - units);
  EXPECT_NE(readme.find("```\n" + shown + "```\n"), std::string::npos)
      << shown;
  const std::string law = "0.07933877729666677*q1*q2/(eps*r^2)";
  EXPECT_NE(run.out.find("Final model: R-square = "), std::string::npos);
  EXPECT_NE(run.out.find("\n  " + law + "\n"), std::string::npos) << run.out;
  EXPECT_NE(readme.find("`" + law + "`"), std::string::npos);
}

struct bad_header {
  std::string header;
  std::string message;
};

TEST(UnitsTest, AHeaderWhoseUnitsCannotBeReadEndsTheRunInOneLine) {
  const bad_header cases[] = {
      {"F[N],q1[C],q2[C],eps[F/m],r[furlongz]",
       "The unit \"furlongz\" of column r is not a unit UDUNITS-2 knows.\n"},
      {"F[N],q1[C],q2,eps[F/m],r[m]",
       "Column q2 of {data} has no unit in brackets, but other columns have "
       "one; give every column its unit ([1] for a pure number), or none.\n"},
      {"F[N],q1[C],q2[C],eps[F/m],T[degC]",
       "The unit \"degC\" of column T is a scale with an offset, which no law "
       "multiplies; give temperatures in K.\n"},
      {"F[],q1[C],q2[C],eps[F/m],r[m]",
       "Column F has empty brackets; write [1] for a pure number.\n"},
      {"F[N],[C],q2[C],eps[F/m],r[m]",
       "Column 2 of the header of {data} has a unit but no name.\n"},
      {"F[N],q1[C],q2[C],eps[F/m],r[\xCE\xBCm]",
       "The unit \"\xCE\xBCm\" of column r is not ASCII; write units in ASCII "
       "symbols (K, ohm, um).\n"},
      {"F[N],q1[C],q2[C,eps[F/m],r[m]",
       "Column q2 of {data} opens a bracket for its unit but does not close "
       "it.\n"},
      {"F[N],q[C],q[m],eps[F/m],r[m]",
       "Columns 2 and 3 of the header of {data} are both named q; each input "
       "needs a name of its own.\n"},
  };
  const temp_folder dir;
  for (const bad_header& c : cases) {
    SCOPED_TRACE(c.header);
    write_file(dir / "bad.csv", coulomb_rows(c.header));
    const run_result run = run_gepfit(
        {dir / "bad.csv", dir / "bad.key", "--search=extended", "-i5"});
    EXPECT_EQ(run.status, 1);
    std::string message = c.message;
    if (const std::size_t at = message.find("{data}");
        at != std::string::npos) {
      message.replace(at, 6, dir / "bad.csv");
    }
    EXPECT_NE(run.out.find("\n" + message), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Extended search:"), std::string::npos);
  }
}

}  // namespace
}  // namespace gepfit::testing
