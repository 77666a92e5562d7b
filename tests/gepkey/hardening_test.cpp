// Names, texts and data that once turned a listing or an export into
// something else: code in a comment, a name that hides the formula, two
// inputs printed alike, a row taken for a header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "keyfile/key_file.h"
#include "keyfile/keychain.h"
#include "support/capture.h"

namespace gepfit::testing {
namespace {

// A key file of one record, (a + b) scaled, over two inputs.
std::string sum_key(const temp_folder& dir, const std::string& name) {
  // The first argument of make_key is added and the second multiplies, as the one-column predict
  // test shows, so this key predicts 0.5 + 2(a + b).
  return write_key(dir.path(), name, 2, {make_key(0.5, 2.0, "+ab")});
}

bool some_line_starts_with(const std::string& text, const std::string& start) {
  // lines_of drops a last line that has no '\n', so such a line is never checked.
  for (const std::string& line : lines_of(text)) {
    if (line.starts_with(start)) return true;
  }
  return false;
}

// If this text ever began a line of the exported Python, importing the module below would end with
// status 7.
const char k_injected[] = "raise SystemExit(7)";

TEST(HardeningTest, PythonExportOfANameWithANewlineRunsNoCode) {
  const temp_folder dir;
  const std::string key = sum_key(dir, "sum.key");
  const std::string name = std::string("p\n") + k_injected + "\n#";
  for (const char* language : {"python", "sympy", "c", "latex"}) {
    SCOPED_TRACE(language);
    const run_result exported =
        run_gepkey({"export", key, "--lang", language, "--names", "q," + name});
    // A control byte cannot come through --names at all.
    EXPECT_EQ(exported.status, 2);
    EXPECT_EQ(exported.out, "");
  }
  // Through a key file path, which may hold any byte but '/'.
  const std::string odd = dir / (std::string("k\n") + k_injected + "\n.key");
  write_file(odd, read_file(key));
  for (const char* language : {"python", "sympy", "c", "latex"}) {
    SCOPED_TRACE(language);
    const run_result exported = run_gepkey({"export", odd, "--lang", language});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_FALSE(some_line_starts_with(exported.out, k_injected))
        << exported.out;
    EXPECT_NE(exported.out.find("k\\x0A"), std::string::npos);
  }
  write_file(dir / "model.py",
             run_gepkey({"export", odd, "--lang", "python"}).out);
  // Importing the module from the folder runs its top level. Status 0 shows that the path text
  // stayed out of the code.
  const run_result imported = run_command(
      {"/usr/bin/env", "python3", "-c", "import model"}, "", dir.path());
  EXPECT_EQ(imported.status, 0) << imported.err;
}

TEST(HardeningTest, ExportsEscapeNamesForTheirLanguage) {
  const temp_folder dir;
  const std::string key = sum_key(dir, "sum.key");
  struct Case {
    const char* language;
    const char* names;
    std::vector<std::string> wanted;
  } cases[] = {
      {"latex", "p_value,r%", {"\\mathrm{p\\_value}", "\\text{``r\\%''}"}},
      {"latex",
       "a\\b,c^d~",
       {"\\text{``a\\textbackslash{}b''}",
        "\\text{``c\\textasciicircum{}d\\textasciitilde{}''}"}},
      {"latex", "x1,y", {"x_{1}", "y"}},
      {"latex", "a+b,c d", {"\\text{``a+b''}", "\\text{``c d''}"}},
      {"c", "u*/v,w", {"x[0] \"u*\\057v\";", "x[1] w;"}},
      {"c", "a+b,\"q\"", {"x[0] \"a+b\";", "x[1] \"\\\"q\\\"\";"}},
      {"python", "a+b,w", {"x[0] \"a+b\";", "x[1] w;"}},
      {"sympy", "q\"\\,w", {"sympy.Symbol(\"q\\\"\\\\\")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.names);
    const run_result exported =
        run_gepkey({"export", key, "--lang", c.language, "--names", c.names});
    ASSERT_EQ(exported.status, 0) << exported.err;
    for (const std::string& text : c.wanted) {
      EXPECT_NE(exported.out.find(text), std::string::npos) << exported.out;
    }
  }
}

// Duplicate names fail with status 2 through --names and with status 1 through a header file.
// Names that differ only in case count as different.
TEST(HardeningTest, RefusesTwoInputsOfOneName) {
  const temp_folder dir;
  const std::string key = sum_key(dir, "sum.key");
  write_file(dir / "dup.csv", "y,x,x\n1,2,3\n");
  write_file(dir / "fine.csv", "y,x,z\n1,2,3\n");
  struct Case {
    std::vector<std::string> names;
    int status;
    const char* message;
  } cases[] = {
      {{"--names", "x,x"}, 2, "names two inputs x"},
      {{"--header", dir / "dup.csv"}, 1, "the header names two inputs x"},
      {{"--header", dir / "fine.csv"}, 0, ""},
      {{"--names", "x,X"}, 0, ""},
  };
  for (const Case& c : cases) {
    for (const char* command : {"show", "export"}) {
      // c.names[1] is the value that follows the flag.
      SCOPED_TRACE(std::string(command) + " " + c.names[1]);
      std::vector<std::string> args{command, key};
      if (std::string(command) == "export") {
        args.insert(args.end(), {"--lang", "python"});
      }
      args.insert(args.end(), c.names.begin(), c.names.end());
      const run_result run = run_gepkey(args);
      EXPECT_EQ(run.status, c.status) << run.err;
      // An empty message always matches, since find("") returns 0.
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
  }
}

TEST(HardeningTest, PredictWithoutTargetKeepsEveryRowOfOneColumn) {
  const temp_folder dir;
  // With one input, make_key(0.5, 2.0, "a") predicts 0.5 + 2a: a row of 1 gives 2.5, and a row of
  // 4 gives 8.5.
  const std::string key =
      write_key(dir.path(), "one.key", 1, {make_key(0.5, 2.0, "a")});
  struct Case {
    const char* name;
    const char* data;
    const char* predictions;
  } cases[] = {
      {"newlines", "1\n2\n3\n", "2.5\n4.5\n6.5\n"},
      {"CR LF", "1\r\n2\r\n3\r\n", "2.5\n4.5\n6.5\n"},
      {"no last newline", "1\n2\n3", "2.5\n4.5\n6.5\n"},
      {"one row", "4\n", "8.5\n"},
      {"header", "x\n1\n", "2.5\n"},
  };
  // Each file has a single column and so no delimiter. A CR LF ending, a missing last newline and
  // a header line x must each still leave one prediction per number.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir / "data.csv", c.data);
    const run_result run =
        run_gepkey({"predict", key, dir / "data.csv", "--no-target"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.predictions);
  }
}

// -oAb: b is an input and a one-operand symbol; the tree reads it as the
// input, and so must the formula shown.
TEST(HardeningTest, ShowWritesTheTerminalThatIsAlsoAFunctionSymbol) {
  const temp_folder dir;
  linear_model model;
  // The first coefficient is the constant. With u = 3 and v = -2 the genes give |3| + (-2) = 1 and
  // -2 * -1.5 = 3, so the result is 0.25 + 2*1 + 1*3 = 5.25.
  model.genes = {{"+Aba", {}}, {"*b?", {-1.5}}};
  model.coefficients = {0.25, 2.0, 1.0};
  const std::string key = write_extended_key(dir.path(), "ab.key", 2, model);
  const run_result shown =
      run_gepkey({"show", key, "-o", "Ab", "--names", "u,v"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("c = 0.25 + 2*(abs(u)+v) + 1*(v*(-1.5))"),
            std::string::npos)
      << shown.out;
  // What the formula says is what predict computes: u = 3, v = -2.
  write_file(dir / "row.csv", "3,-2\n");
  const run_result predicted =
      run_gepkey({"predict", key, dir / "row.csv", "--no-target", "-o", "Ab"});
  EXPECT_EQ(predicted.out, "5.25\n");
}

TEST(HardeningTest, ShowSaysTheSearchStagnated) {
  const temp_folder dir;
  run_summary summary;
  // A stagnated summary with no records and no model still shows, with a sentence saying why the
  // search stopped.
  summary.end = run_end::stagnated;
  summary.functions1 = "ACDELQRS";
  summary.functions2 = "+*-/^";
  summary.version = "0.2.0";
  summary.search = "--search=extended";
  std::string problem;
  write_file(dir / "s.key", encode_keyfile(2, 0, nullptr, &problem, &summary));
  const run_result shown = run_gepkey({"show", dir / "s.key"});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("the search stopped: no better model for many "
                           "generations"),
            std::string::npos)
      << shown.out;
}

}  // namespace
}  // namespace gepfit::testing
