// gepkey export: the C and Python exports compute what predict computes,
// and the LaTeX and SymPy exports read as the model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fixtures.h"

namespace gepfit::testing {
namespace {

// The exported C source is compiled with this program, which reads one row of numbers per input
// line, parsing with strtod until no further characters are consumed, so hex-float fields also
// parse. It fills x in column order, calls gepkey_model, and prints %.17g, which is enough digits
// to give back the exact double. That lets the output be compared as text with predict's.
const char k_c_driver[] = R"(#include <stdio.h>
#include <stdlib.h>
double gepkey_model(const double* x);
int main(void) {
  static char line[65536];
  double x[64];
  while (fgets(line, sizeof line, stdin)) {
    int n = 0;
    char* end;
    for (char* p = line;; p = end) {
      const double value = strtod(p, &end);
      if (end == p) break;
      x[n++] = value;
    }
    printf("%.17g\n", gepkey_model(x));
  }
  return 0;
}
)";

// The exported Python file is loaded as a module from the path in argv[1]. Each stdin line is
// split on whitespace and read with float.fromhex, so the rows must be hex text. repr of each
// result gives a round-trippable decimal.
const char k_python_driver[] = R"(import importlib.util
import sys

spec = importlib.util.spec_from_file_location("model", sys.argv[1])
model = importlib.util.module_from_spec(spec)
spec.loader.exec_module(model)
for line in sys.stdin:
    print(repr(model.gepkey_model([float.fromhex(v) for v in line.split()])))
)";

// Values where the protected operations and C's math differ from the
// plain formulas, or where Python's math raises.
const char* const k_edge_values[] = {
    "0",   "-0",   "1",  "-1",  "2.5",  "-2.5",  "0.49999999999999994",
    "8",   "-8",   "64", "710", "-710", "1e308", "4.9e-324",
    "inf", "-inf", "nan"};

// Every pair of edge values as inputs a and b, with c running through them.
std::string edge_data() {
  // The columns a, b and c are the three inputs that every operation case's key is written over.
  std::string text = "a,b,c\n";
  // There are 17 edge values, so there are 289 rows; for example, i = 16 and j = 5 give c =
  // k_edge_values[21 % 17], which is "2.5".
  const int count = sizeof k_edge_values / sizeof k_edge_values[0];
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) {
      text += std::string(k_edge_values[i]) + "," + k_edge_values[j] + "," +
              k_edge_values[(i + j) % count] + "\n";
    }
  }
  return text;
}

// name labels the SCOPED_TRACE, and records are the key's appended variables in order. functions1
// and functions2 are passed as -o and -O: one-operand and two-operand symbols, defaulting to the
// full sets.
struct model_case {
  std::string name;
  std::vector<scaled_gene> records;
  std::string functions1 = "ACDELQRS";
  std::string functions2 = "+*-/^";
};

// Single formulas over a, b and c, one operation or quirk each.
std::vector<model_case> operation_cases() {
  std::vector<model_case> cases;
  // As the LaTeX test's output shows, make_key(k, m, gene) appends m·gene + k, so each case here
  // computes 2.5·gene − 1.25.
  for (const char* gene : {"/ab", "^ab", "Da", "Ea", "La", "Qa", "Ra", "Sa",
                           "Ca", "Aa", "*+-abca", "-/^abca"}) {
    cases.push_back({gene, {make_key(-1.25, 2.5, gene)}});
  }
  // With three inputs this record appends d, and its gene reads d, the place it is itself writing.
  cases.push_back({"its own place reads 0", {make_key(-0.0, -0.75, "+ad")}});
  // Here S is placed among the two-operand symbols and Q and B among the one-operand ones, against
  // their defaults.
  cases.push_back({"operations by symbol, not by set",
                   {make_key(0.5, 1.0, "*+Sabc")},
                   "B+Q",
                   "*S"});
  // B is the only one-operand symbol given, so the gene's meaning rests on how gepkey treats a
  // symbol it has no operation for.
  cases.push_back({"unknown symbol", {make_key(0.5, 1.0, "+Bab")}, "B", "+"});
  // Each record reads the one before it: d = 1e-300·(a/b), e = 3·d^c + 1, and f = 0.5·(e − R d) +
  // 2.
  cases.push_back({"chained variables",
                   {make_key(0.0, 1e-300, "/ab"), make_key(1.0, 3.0, "^dc"),
                    make_key(2.0, 0.5, "-eRd")}});
  // The genes nest 100 S calls and 80 C calls, which stresses how the exports write deep
  // expressions.
  cases.push_back({"nesting past a temporary",
                   {make_key(1.0, 1.0, std::string(100, 'S') + "a"),
                    make_key(0.0, 1.0, std::string(80, 'C') + "-db")}});
  // The last variable, e, reads only b, so d is computed but never feeds the model.
  cases.push_back({"a variable the model does not read",
                   {make_key(1.0, 2.0, "Ea"), make_key(0.0, 1.0, "Qb")}});
  return cases;
}

// Every gepkey run in this file gets the case's symbol sets, so predict and export read the key's
// genes alike.
std::vector<std::string> set_options(const model_case& c) {
  return {"-o", c.functions1, "-O", c.functions2};
}

// args is taken by value so the sets can be appended without touching the caller's vector.
run_result run_gepkey_with(std::vector<std::string> args, const model_case& c) {
  const std::vector<std::string> sets = set_options(c);
  args.insert(args.end(), sets.begin(), sets.end());
  return run_gepkey(args);
}

// The export in `language` of the model of `key`, written into `dir`.
std::string export_to(const std::string& dir,
                      const std::string& key,
                      const std::string& language,
                      const model_case& c) {
  // A failed export only adds a failure; the (possibly empty) output is still written, so a later
  // comparison reports the difference.
  const run_result exported =
      run_gepkey_with({"export", "--lang", language, key}, c);
  EXPECT_EQ(exported.status, 0) << exported.err;
  // Any language other than "c" gets a .py file; only "c" and "python" reach here.
  const std::string path = dir + (language == "c" ? "/model.c" : "/model.py");
  write_file(path, exported.out);
  return path;
}

std::string c_predictions(const std::string& dir,
                          const std::string& source,
                          const std::string& rows) {
  // The driver is rewritten on each call, which is harmless because the directory is fresh for
  // each comparison.
  write_file(dir + "/driver.c", k_c_driver);
  // -ffp-contract=off stops the compiler from fusing a multiply and an add, which would round once
  // where predict rounds twice. -Werror turns any warning in the exported code into a failure. -lm
  // links the math functions.
  const run_result compiled = run_command(
      {"/usr/bin/env", "cc", "-O2", "-ffp-contract=off", "-Wall", "-Werror",
       "-o", dir + "/model", source, dir + "/driver.c", "-lm"});
  EXPECT_EQ(compiled.status, 0) << compiled.err;
  // The rows go to the built program on stdin; if compiling failed, this yields no matching
  // output.
  return run_command({dir + "/model"}, rows).out;
}

std::string python_predictions(const std::string& dir,
                               const std::string& module,
                               const std::string& rows) {
  write_file(dir + "/driver.py", k_python_driver);
  const run_result run = run_command(
      {"/usr/bin/env", "python3", dir + "/driver.py", module}, rows);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

// Compares line by line: the same double, NaN matching NaN.
int values_differing(const std::string& got, const std::string& expected) {
  // Sizes are checked first. The loop then stops at the shorter list, so a missing or extra line
  // is reported once, not as many row failures.
  const std::vector<std::string> a = lines_of(got), b = lines_of(expected);
  EXPECT_EQ(a.size(), b.size());
  int differing = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (!same_value(number(a[i]), number(b[i]))) {
      ADD_FAILURE() << "row " << i << ": " << a[i] << " != " << b[i];
      // At most five differing rows are reported and counted, which keeps a badly wrong export
      // from flooding the log.
      if (++differing == 5) break;
    }
  }
  return differing;
}

void expect_exports_match_predict(const model_case& c,
                                  const std::string& key,
                                  const std::string& data,
                                  bool has_target) {
  // A new temporary folder per comparison keeps one case's model, driver and binary from being
  // picked up by the next.
  const temp_folder folder;
  const std::string& dir = folder.path();
  std::vector<std::string> args{"predict", key, data};
  // Without --no-target predict treats one column as the target. The edge and spread files have
  // none, so every column is an input.
  if (!has_target) args.push_back("--no-target");
  const run_result predicted = run_gepkey_with(args, c);
  ASSERT_EQ(predicted.status, 0) << predicted.err;
  dataset loaded = load_example(data);
  // load_example keeps the target apart from the columns. When the data has no target, that column
  // is an input, so it goes back in front to keep the input order a, b, c.
  if (!has_target) {
    loaded.columns.insert(loaded.columns.begin(), loaded.target);
  }
  // The drivers read these rows as hex floats, so they receive exactly the doubles predict reads
  // from the CSV.
  const std::string rows = hex_rows(loaded);
  // C prints the same text, NaN signs included: the same bits.
  EXPECT_EQ(c_predictions(dir, export_to(dir, key, "c", c), rows),
            predicted.out);
  // Python's repr text differs from predict's format, so here values are compared as numbers
  // rather than as text.
  EXPECT_EQ(values_differing(
                python_predictions(dir, export_to(dir, key, "python", c), rows),
                predicted.out),
            0);
}

// Each operation case runs over every pair of edge values, with c cycling through them.
TEST(ExportTest, CodeComputesWhatPredictComputesForEveryOperation) {
  const temp_folder folder;
  const std::string& dir = folder.path();
  write_file(dir + "/edges.csv", edge_data());
  for (const model_case& c : operation_cases()) {
    SCOPED_TRACE(c.name);
    // The key is rewritten under the same name for each case, so each comparison sees only that
    // case's records.
    const std::string key = write_key(dir, "model.key", 3, c.records);
    expect_exports_match_predict(c, key, dir + "/edges.csv", false);
  }
}

// This is a key from a real fit, with a target column in both the training and holdout files.
TEST(ExportTest, CodeComputesWhatPredictComputesForAFittedChain) {
  const fitted_run fitted =
      fit(example("formula.csv"), {"-i100", "-p60", "-b4", "-e0.999"});
  ASSERT_EQ(fitted.run.status, 0);
  // It has no records of its own; only the default symbol sets matter, matching what the fit used.
  const model_case defaults{"fitted", {}};
  for (const char* data : {"formula.csv", "formula_holdout.csv"}) {
    SCOPED_TRACE(data);
    expect_exports_match_predict(defaults, fitted.key_path, example(data),
                                 true);
  }
}

// Rows of three inputs spread over many magnitudes, both signs, and zeros.
std::string spread_data(int rows) {
  // A fixed seed makes the rows, and so any failing row, the same on every run.
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  // ldexp(m, e) is m·2^e with |m| < 1, so magnitudes range up to about 2^12 and down to about
  // 2^-13 and below.
  std::uniform_int_distribution<int> exponent(-12, 12);
  std::string text = "a,b,c\n";
  char field[64];
  for (int i = 0; i < rows; ++i) {
    for (int k = 0; k < 3; ++k) {
      // Column k is zero when i % 17 equals k: row 17 has a = 0, row 18 has b = 0, row 19 has c =
      // 0, and rows with i % 17 ≥ 3 have no zero.
      const double value =
          i % 17 == k ? 0.0 : std::ldexp(mantissa(random), exponent(random));
      // %.17g gives each double back exactly when read, and every field after the first is
      // preceded by a comma.
      std::snprintf(field, sizeof field, "%s%.17g", k ? "," : "", value);
      text += field;
    }
    text += "\n";
  }
  return text;
}

// Models of an extended search: each of the first alone shows a way in
// which code could round otherwise than the run.
std::vector<std::pair<std::string, linear_model>> extended_cases() {
  // Each model is written as {{gene text, its ? constants}}, {intercept, one coefficient per
  // gene}. So {0.0, 1.0} adds nothing and scales by one, leaving the gene's value alone.
  return {
      {"exp of a constant, which a compiler rounds otherwise than libm",
       {{{"E?", {0x1.ae532f9a20080p-2}}}, {0.0, 1.0}}},
      {"integral constants whose product, read as integers, rounds otherwise",
       {{{"-*???", {58.0, 926756583.0, 911666163.0}}}, {0.0, 1.0}}},
      {"-0.0 as a term and a constant", {{{"*a?", {-0.0}}}, {-0.0, 1.0}}},
      {"many genes", sample_extended_model()},
  };
}

// Each extended model is checked both on the edge values and on 600 spread rows.
TEST(ExportTest, CodeComputesWhatPredictComputesForAnExtendedModel) {
  const temp_folder folder;
  const std::string& dir = folder.path();
  write_file(dir + "/edges.csv", edge_data());
  write_file(dir + "/spread.csv", spread_data(600));
  const model_case defaults{"extended", {}};
  for (const auto& [name, model] : extended_cases()) {
    // The extended key is rewritten under one name per model.
    const std::string key = write_extended_key(dir, "extended.key", 3, model);
    for (const char* data : {"/edges.csv", "/spread.csv"}) {
      SCOPED_TRACE(name + " on " + data);
      expect_exports_match_predict(defaults, key, dir + data, false);
    }
  }
}

// The names map x1, rate_2 and y to a, b and c. The expected text shows x1 set with a subscript,
// rate_2 with its underscore escaped, and the appended d and e keeping their letters.
TEST(ExportTest, LatexWritesOneLinePerVariable) {
  const temp_folder folder;
  const std::string key = write_key(
      folder.path(), "small.key", 3,
      {make_key(-0.5, 2.0, "/Qa-bc"), make_key(1e-7, 0.25, "*D^dab")});
  const run_result exported =
      run_gepkey({"export", "--lang", "latex", "--names", "x1,rate_2,y", key});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out,
            "% The final model of the gepfit key file " + key +
                ", exported by gepkey.\n"
                "% As gepfit computes them: x/0 is -sign(x) (0/0 is 0), the "
                "power,\n"
                "% log and square root take |a|, the cube root keeps the "
                "sign, and\n"
                "% round takes halves away from zero.\n"
                "\\begin{aligned}\n"
                "d &= 2 \\cdot \\frac{\\sqrt{\\left|\\mathrm{rate\\_2} - "
                "y\\right|}}{x_{1}} - 0.5 \\\\\n"
                "e &= 0.25 \\cdot \\left(\\sqrt[3]{d} \\cdot "
                "\\left|x_{1}\\right|^{\\mathrm{rate\\_2}}\\right) + 1 "
                "\\times 10^{-7}\n"
                "\\end{aligned}\n");
}

// With two inputs, the appended variables are c and d. The name v"w checks that the quote is
// escaped inside the Python string.
TEST(ExportTest, SympyBuildsTheModelOverNamedSymbols) {
  const temp_folder folder;
  const std::string& dir = folder.path();
  const std::string key =
      write_key(dir, "small.key", 2,
                {make_key(-0.5, 2.0, "/Qa-ba"), make_key(0.125, 3.0, "+Rca")});
  const run_result exported =
      run_gepkey({"export", "--lang", "sympy", "--names", "u,v\"w", key});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out,
            "\"\"\"The final model of a gepfit key file as a SymPy "
            "expression, exported by\n"
            "gepkey. `model` is its last appended variable over the inputs.\n"
            "\"\"\"\n"
            "import sympy\n\n"
            "# Key file: " +
                key +
                "\n"
                "a = sympy.Symbol(\"u\")\n"
                "b = sympy.Symbol(\"v\\\"w\")\n\n\n"
                "def _div(num, den):\n"
                "    # x / 0 gives the negated sign of x (0 for 0 / 0).\n"
                "    return sympy.Piecewise((num / den, sympy.Ne(den, 0)), "
                "(-sympy.sign(num), True))\n\n\n"
                "def _round(value):\n"
                "    # Halfway cases away from zero.\n"
                "    return sympy.sign(value) * sympy.floor(sympy.Abs(value) "
                "+ sympy.Rational(1, 2))\n\n\n"
                "c = 2 * _div(sympy.sqrt(sympy.Abs((b - a))), a) - 0.5\n"
                "d = 3 * (_round(a) + c) + 0.125\n"
                "model = sympy.sympify(d)\n");

  // Evaluated by SymPy at a few points, the model gives the predictions.
  write_file(dir + "/model.py", exported.out);
  // These are the same points that evaluate.py substitutes. predict reads them with --no-target,
  // so u and v are both inputs.
  write_file(dir + "/points.csv", "u,v\n2.25,1\n-4,-4\n0.5,3.5\n");
  write_file(dir + "/evaluate.py",
             "import importlib.util, sys\n"
             "spec = importlib.util.spec_from_file_location('m', sys.argv[1])\n"
             "m = importlib.util.module_from_spec(spec)\n"
             "spec.loader.exec_module(m)\n"
             "for a, b in ((2.25, 1.0), (-4.0, -4.0), (0.5, 3.5)):\n"
             "    print(repr(float(m.model.subs({m.a: a, m.b: b}))))\n");
  // A missing SymPy shows as an import error, so that case is checked before the exit status to
  // skip rather than fail.
  const run_result evaluated = run_command(
      {"/usr/bin/env", "python3", dir + "/evaluate.py", dir + "/model.py"});
  if (evaluated.err.find("No module named 'sympy'") != std::string::npos) {
    GTEST_SKIP() << "SymPy is not installed";
  }
  ASSERT_EQ(evaluated.status, 0) << evaluated.err;
  const run_result predicted =
      run_gepkey({"predict", "--no-target", key, dir + "/points.csv"});
  const std::vector<std::string> got = lines_of(evaluated.out);
  const std::vector<std::string> expected = lines_of(predicted.out);
  ASSERT_EQ(got.size(), 3u);
  ASSERT_EQ(expected.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // SymPy evaluates the expression its own way, so agreement is checked to within 1e-12 rather
    // than bit for bit.
    EXPECT_NEAR(number(got[i]), number(expected[i]), 1e-12) << i;
  }
}

// Constants and coefficients in full, a negative constant apart.
TEST(ExportTest, LatexAndSympyWriteAnExtendedModelInFull) {
  // Gene g1 = a·(−0.5) and g2 = S(1e-20 + b) are combined as 1.5 − 2·g1 + 0.1·g2. The expected
  // text shows the negative coefficient as a subtraction and the negative constant in parentheses.
  const temp_folder folder;
  const std::string key = write_extended_key(
      folder.path(), "extended.key", 2,
      {{{"*a?", {-0.5}}, {"S+?b", {1e-20}}}, {1.5, -2.0, 0.1}});
  // Each call runs a separate export in the given language with the same names; a failure is
  // recorded and its output still returned.
  const auto exported = [&](const char* language) {
    const run_result run =
        run_gepkey({"export", "--lang", language, "--names", "u,rate_2", key});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  };
  EXPECT_TRUE(exported("latex").ends_with(
      "\\begin{aligned}\n"
      "c &= 1.5 - 2 \\cdot \\left(u \\cdot \\left(-0.5\\right)\\right) + "
      "0.1 \\cdot \\sin\\left(1 \\times 10^{-20} + "
      "\\mathrm{rate\\_2}\\right)\n"
      "\\end{aligned}\n"));
  const std::string sympy = exported("sympy");
  // An extended model's docstring describes the model differently from a chain of appended
  // variables.
  EXPECT_NE(sympy.find("`model` is its extended model over the inputs."),
            std::string::npos);
  EXPECT_TRUE(
      sympy.ends_with("b = sympy.Symbol(\"rate_2\")\n\n\n"
                      "g1 = (a * -0.5)\n"
                      "g2 = sympy.sin((1e-20 + b))\n"
                      "model = sympy.sympify(1.5 - 2 * g1 + 0.1 * g2)\n"))
      << sympy;
}

// A model that reads no input is still a SymPy expression: it has free
// symbols (none), and subs and evalf work on it.
TEST(ExportTest, SympyModelOfNoInputIsAnExpression) {
  const temp_folder folder;
  const std::string& dir = folder.path();
  // The only gene is 0.25 + 2 = 2.25, and the model is 0.5 + 2·2.25 = 5.0, with no input read.
  const std::string key = write_extended_key(
      dir, "constant.key", 2, {{{"+??", {0.25, 2.0}}}, {0.5, 2.0}});
  const run_result exported =
      run_gepkey({"export", "--lang", "sympy", "--names", "u,v", key});
  ASSERT_EQ(exported.status, 0) << exported.err;
  write_file(dir + "/model.py", exported.out);
  write_file(dir + "/evaluate.py",
             "import importlib.util, sys\n"
             "import sympy\n"
             "spec = importlib.util.spec_from_file_location('m', sys.argv[1])\n"
             "m = importlib.util.module_from_spec(spec)\n"
             "spec.loader.exec_module(m)\n"
             "print(isinstance(m.model, sympy.Expr), m.model.free_symbols,\n"
             "      repr(float(m.model.subs({m.a: 1.0}))))\n");
  const run_result evaluated = run_command(
      {"/usr/bin/python3", dir + "/evaluate.py", dir + "/model.py"});
  if (evaluated.err.find("No module named 'sympy'") != std::string::npos) {
    GTEST_SKIP() << "SymPy is not installed";
  }
  ASSERT_EQ(evaluated.status, 0) << evaluated.err;
  // set() means there are no free symbols; substituting a value for a, which the model does not
  // contain, leaves 5.0.
  EXPECT_EQ(evaluated.out, "True set() 5.0\n");
}

// An empty record list has no appended variable, so export exits with 1 and writes nothing to
// stdout.
TEST(ExportTest, RefusesAFileWithoutAModel) {
  const temp_folder folder;
  const std::string key = write_key(folder.path(), "empty.key", 2, {});
  const run_result exported = run_gepkey({"export", "--lang", "c", key});
  EXPECT_EQ(exported.status, 1);
  EXPECT_EQ(exported.out, "");
  EXPECT_EQ(exported.err,
            "gepkey: " + key +
                ": no variable was appended, so there is no model to export\n");
}

}  // namespace
}  // namespace gepfit::testing
