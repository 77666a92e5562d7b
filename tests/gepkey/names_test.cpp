// Names a person gives the columns, as gepkey writes them back: every name
// that is no plain identifier quoted, and no variable named like an input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures.h"

namespace gepfit::testing {
namespace {

// `text` with every `from` replaced by `to`.
std::string replaced(std::string text,
                     const std::string& from,
                     const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos;
       at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The names of the lines "NAME = ..." of a show, the variables it defines.
std::vector<std::string> defined_names(const std::string& shown) {
  std::vector<std::string> names;
  for (std::string line : lines_of(shown)) {
    if (line.starts_with("As scored: ")) line = line.substr(11);
    const std::size_t equals = line.find(" = ");
    if (equals != std::string::npos && line.find(' ') == equals) {
      names.push_back(line.substr(0, equals));
    }
  }
  return names;
}

// A show over odd names is the show over plain ones with each name quoted
// where it stands, the list of inputs included.
TEST(NamesTest, ShowQuotesEveryNameThatIsNoPlainIdentifier) {
  const temp_folder dir;
  const std::string extended =
      write_extended_key(dir.path(), "extended.key", 3, sample_extended_model(),
                         {"y", "a+b", "T (K)", "v[m/s]"});
  const std::string chain = write_key(
      dir.path(), "chain.key", 3,
      {make_key(-0.5, 2.0, "/Qa-bc"), make_key(1e-7, 0.25, "*D^dab")});
  for (const std::string& key : {extended, chain}) {
    SCOPED_TRACE(key);
    const run_result plain = run_gepkey({"show", key, "--names", "p1,p2,p3"});
    const run_result odd =
        run_gepkey({"show", key, "--names", "a+b,T (K),v[m/s]"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(odd.status, 0) << odd.err;
    std::string expected = replaced(plain.out, "p1", "\"a+b\"");
    expected = replaced(expected, "p2", "\"T (K)\"");
    expected = replaced(expected, "p3", "\"v[m/s]\"");
    EXPECT_EQ(odd.out, expected);
    EXPECT_NE(odd.out.find("Inputs: \"a+b\" \"T (K)\" \"v[m/s]\"\n"),
              std::string::npos);
  }
  // The header the run recorded is quoted alike.
  EXPECT_EQ(run_gepkey({"show", extended}).out,
            run_gepkey({"show", extended, "--names", "a+b,T (K),v[m/s]"}).out);
}

TEST(NamesTest, NoVariableTakesTheNameOfAnInput) {
  const temp_folder dir;
  const std::string extended = write_extended_key(dir.path(), "extended.key", 3,
                                                  sample_extended_model());
  const std::string chain = write_key(
      dir.path(), "chain.key", 3,
      {make_key(-0.5, 2.0, "/Qa-bc"), make_key(1e-7, 0.25, "*D^dab")});
  struct Case {
    const std::string& key;
    const char* names;
    std::vector<std::string> defined;
  } cases[] = {
      {extended, "a,b,c", {"d", "d"}},      {extended, "a,b,d", {"d1", "d1"}},
      {extended, "d,d1,c", {"d2", "d2"}},   {chain, "a,b,c", {"d", "e", "e"}},
      {chain, "e,b,d", {"d1", "e1", "e1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.names));
    const run_result shown = run_gepkey({"show", c.key, "--names", c.names});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(defined_names(shown.out), c.defined) << shown.out;
    const std::string output = c.defined.back();
    // LaTeX writes d1 as d_{1}; C and Python name the output in a comment.
    const std::string latex = output.size() == 1 ? output
                                                 : output.substr(0, 1) + "_{" +
                                                       output.substr(1) + "}";
    const struct {
      const char* language;
      std::string text;
    } exports[] = {
        {"latex", "\n" + latex + " &= "},
        {"c", ", " + output + ", "},
        {"python", ", " + output + ", "},
    };
    for (const auto& e : exports) {
      SCOPED_TRACE(e.language);
      const run_result exported = run_gepkey(
          {"export", c.key, "--lang", e.language, "--names", c.names});
      ASSERT_EQ(exported.status, 0) << exported.err;
      EXPECT_NE(exported.out.find(e.text), std::string::npos) << exported.out;
    }
  }
}

// 3a+b = y: a run of gepfit over odd header names writes a key file that
// gepkey shows and exports, its code running as the run's model does.
TEST(NamesTest, KeyOfARunWithOddNamesShowsAndExports) {
  const temp_folder dir;
  std::string data = "y;a+b;T(K);d;v{m/s}\n";
  for (int i = 0; i < 40; ++i) {
    const double x1 = i / 7.0, x2 = std::sin(i), x3 = i % 5, x4 = i % 3;
    char row[160];
    std::snprintf(row, sizeof row, "%.17g;%.17g;%.17g;%.17g;%.17g\n",
                  3 * x1 + x2, x1, x2, x3, x4);
    data += row;
  }
  write_file(dir / "odd.csv", data);
  const fitted_run fitted =
      fit(dir / "odd.csv", {"--search=extended", "-i40", "-p40", "-t2"});
  ASSERT_EQ(fitted.run.status, 0) << fitted.run.out;
  const run_result shown = run_gepkey({"show", fitted.key_path});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("Inputs: \"a+b\" \"T(K)\" d \"v{m/s}\"\n"),
            std::string::npos)
      << shown.out;
  EXPECT_EQ(defined_names(shown.out), (std::vector<std::string>{"e", "e"}));
  // The console and gepkey write the law alike.
  const std::size_t law = shown.out.find("\ne = ") + 5;
  const std::string formula =
      shown.out.substr(law, shown.out.find('\t', law) - law);
  EXPECT_NE(fitted.run.out.find("\n  " + formula + "\n"), std::string::npos)
      << fitted.run.out << formula;
  EXPECT_NE(formula.find("\"a+b\""), std::string::npos) << formula;
  for (const char* language : {"c", "python", "latex", "sympy"}) {
    SCOPED_TRACE(language);
    const run_result exported =
        run_gepkey({"export", fitted.key_path, "--lang", language});
    EXPECT_EQ(exported.status, 0) << exported.err;
  }
  write_file(dir / "model.py",
             run_gepkey({"export", fitted.key_path, "--lang", "python"}).out);
  const run_result predicted =
      run_gepkey({"predict", fitted.key_path, dir / "odd.csv"});
  ASSERT_EQ(predicted.status, 0) << predicted.err;
  const run_result exported = run_command(
      {"/usr/bin/python3", "-c",
       "import model\n"
       "rows = [line.split(';') for line in open('odd.csv')][1:]\n"
       "for row in rows:\n"
       "    print(repr(model.gepkey_model([float(v) for v in row[1:]])))\n"},
      "", dir.path());
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::vector<std::string> expected = lines_of(predicted.out);
  const std::vector<std::string> computed = lines_of(exported.out);
  ASSERT_EQ(expected.size(), computed.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(same_value(number(expected[i]), number(computed[i]))) << i;
  }
}

}  // namespace
}  // namespace gepfit::testing
