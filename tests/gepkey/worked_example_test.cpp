// The worked example of the README and of docs/ shows what the programs
// print.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"

namespace gepfit::testing {
namespace {

// The lines of `text` from the first that starts with `first` to the
// first after it that starts with `last`, both included.
std::string lines_between(const std::string& text,
                          const std::string& first,
                          const std::string& last) {
  std::string part;
  bool inside = false;
  for (const std::string& line : lines_of(text)) {
    inside = inside || line.rfind(first, 0) == 0;
    if (!inside) continue;
    part += line + "\n";
    if (line.rfind(last, 0) == 0) break;
  }
  return part;
}

TEST(WorkedExampleTest, TheDocumentsShowWhatTheProgramsPrint) {
  // The example's paths, relative to a folder like the source tree's.
  const temp_folder folder;
  const std::string& dir = folder.path();
  std::filesystem::create_directory(dir + "/build");
  std::filesystem::create_directory_symlink(example(""), dir + "/examples");
  const run_result fitted = run_gepfit(
      {"-i300", "examples/formula.csv", "build/formula.key"}, "", dir);
  ASSERT_EQ(fitted.status, 0);
  // The quick start and the page on gepfit show the run's passes, the page
  // on gepkey what gepkey prints of its key file.
  const std::string readme = read_file(example("../README.md"));
  const std::string gepfit_page = read_file(example("../docs/gepfit.md"));
  const std::string gepkey_page = read_file(example("../docs/gepkey.md"));
  for (const std::string& line : lines_of(fitted.out)) {
    if (line.rfind("Round ", 0) == 0) {
      EXPECT_NE(readme.find(line + "\n"), std::string::npos) << line;
      EXPECT_NE(gepfit_page.find(line + "\n"), std::string::npos) << line;
    }
  }
  struct Case {
    std::vector<std::string> args;
    std::string first = "";  // the lines the README shows, "" for all
    std::string last = "";
  } cases[] = {
      {{"show", "build/formula.key"}},
      {{"predict", "--score", "build/formula.key",
        "examples/formula_holdout.csv"}},
      {{"export", "--lang", "c", "build/formula.key"},
       "double gepkey_model",
       "}"},
      {{"export", "--lang", "latex", "build/formula.key"},
       "\\begin{aligned}",
       "\\end{aligned}"},
  };
  for (const Case& c : cases) {
    std::string command = "$ ./build/gepkey";
    for (const std::string& arg : c.args) command += " " + arg;
    SCOPED_TRACE(command);
    const run_result run = run_gepkey(c.args, "", dir);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string shown =
        c.first.empty() ? run.out : lines_between(run.out, c.first, c.last);
    EXPECT_NE(gepkey_page.find(command + "\n"), std::string::npos);
    EXPECT_NE(gepkey_page.find(shown), std::string::npos) << shown;
  }
  // The README's quick start shows the end of what `show` prints.
  const run_result show = run_gepkey({"show", "build/formula.key"}, "", dir);
  const std::string final_model =
      lines_between(show.out, "Final model over the inputs:", "f = ");
  EXPECT_FALSE(final_model.empty());
  EXPECT_NE(readme.find(final_model), std::string::npos) << final_model;
}

TEST(WorkedExampleTest, TheExtendedSearchExampleShowsWhatTheProgramsPrint) {
  const temp_folder folder;
  const std::string& dir = folder.path();
  std::filesystem::create_directory(dir + "/build");
  std::filesystem::create_directory_symlink(example(""), dir + "/examples");
  const run_result fitted = run_gepfit(
      {"--search=extended", "examples/formula.csv", "build/formula-x.key"}, "",
      dir);
  ASSERT_EQ(fitted.status, 0) << fitted.err;
  const run_result shown = run_gepkey({"show", "build/formula-x.key"}, "", dir);
  ASSERT_EQ(shown.status, 0) << shown.err;
  const std::string readme = read_file(example("../README.md"));
  const std::string page = read_file(example("../docs/extended-search.md"));
  // The end of the run, as the quick start shows it; the settings, the
  // law's improvement, the end and the front's first members, as the page
  // on the extended search shows them, with what gepkey shows of the key.
  const std::string end =
      lines_between(fitted.out, "Cannot meet", "Pareto front");
  const struct {
    const char* where;
    const std::string& text;
    std::string shown;
  } cases[] = {
      {"README.md", readme, end},
      {"extended-search.md", page,
       lines_between(fitted.out, "Extended search:", "Max generations")},
      {"extended-search.md", page,
       lines_between(fitted.out, "Generation 9:", "Generation 9:")},
      {"extended-search.md", page,
       lines_between(fitted.out, "Cannot meet", "*")},
      {"extended-search.md", page,
       lines_between(shown.out, "Written by", "As scored:")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_FALSE(c.shown.empty());
    EXPECT_NE(c.text.find(c.shown), std::string::npos) << c.shown;
  }
}

}  // namespace
}  // namespace gepfit::testing
