// Crafted key files whose run summary a reader must not take on trust.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "expr/limits.h"
#include "kernels/least_squares.h"
#include "keyfile/key_file_reader.h"
#include "keyfile/run_summary.h"
#include "support/key_bytes.h"

namespace gepfit {
namespace {

using testing::key_header;
using testing::le_double;
using testing::le_int;

// The reader's bound on a model's genes is the engine's.
static_assert(k_max_model_genes == k_max_combined);

// Builds one key file record in little-endian bytes: the doubles 0.5 and 2.0, the gene's length as
// a 32-bit integer, the gene text and a final double 0.75.
std::string record(const std::string& gene) {
  return le_double(0.5) + le_double(2.0) +
         le_int(static_cast<std::int32_t>(gene.size())) + gene +
         le_double(0.75);
}

// A summary as a classic run over the header "y,u,v,w" with -v30 -b5
// writes it, changed by `change`.
template <typename Change>
std::string summary_bytes(Change change) {
  run_summary s;
  s.end = run_end::cannot_do_better;
  s.model_kind = final_model::last_appended;
  s.functions1 = k_default_functions1;
  s.functions2 = k_default_functions2;
  s.names = {"y", "u", "v", "w"};
  s.version = "0.2.0";
  s.parameters.max_vars = 30;
  s.parameters.npass = 5;
  // change runs after the defaults are set, so each case alters only the fields it touches before
  // the summary is encoded.
  change(s);
  std::string bytes;
  encode_run_summary(s, bytes);
  return bytes;
}

linear_model genes_model(int genes) {
  linear_model model;
  model.genes.assign(static_cast<std::size_t>(genes), {"a", {}});
  // Each gene gets coefficient 1.0, and there is one more coefficient than genes, as the decoder
  // requires.
  model.coefficients.assign(static_cast<std::size_t>(genes) + 1, 1.0);
  return model;
}

// An extended run's summary of a model of `genes` genes of text `gene`,
// found as a law of `found_as` when it is given.
std::string extended_bytes(
    int genes,
    const std::string& gene,
    const std::optional<target_function>& found_as = std::nullopt) {
  // key_header(3, 0) declares 3 inputs and no records, so the extended model in the summary is all
  // the key carries.
  return key_header(3, 0) + summary_bytes([&](run_summary& s) {
           s.end = run_end::stagnated;
           s.model_kind = final_model::extended;
           s.search = "--search=extended";
           s.parameters.npass = 1;
           linear_model model = genes_model(genes);
           // Every gene gets the same text, so a text-length limit applies to each of them.
           for (constant_gene& g : model.genes) g.symbols = gene;
           s.extended = model;
           s.found_as = found_as;
         });
}

// y / m(x) with the given powers of the inputs.
target_function per_power(std::vector<int> powers) {
  target_function f(target_transform::per_power);
  f.powers = std::move(powers);
  return f;
}

// An error refuses the whole key file. A problem keeps the key but sets the summary aside in
// summary_problem. Messages are matched as substrings. The cases fix the limits: 16 genes pass and
// 17 do not, and k_max_gene_length symbols pass while one more, 8194, is refused. Control bytes
// refuse the whole file, but a lone CR ending the last name, as a CRLF header leaves it, is
// accepted.
TEST(SummaryChecksTest, ReadsOrRefusesCraftedKeyFiles) {
  const std::string two = record("+ab") + record("*cd");
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;    // the whole file refused with this, or ""
    const char* problem;  // the summary set aside with this, or ""
  } cases[] = {
      {"as written", key_header(3, 2) + two + summary_bytes([](auto&) {}), "",
       ""},
      {"control byte in a name",
       key_header(3, 2) + two +
           summary_bytes([](run_summary& s) { s.names[2] = "v\nimport os"; }),
       "the run summary: its column name 3 holds the control byte \\x0A", ""},
      {"DEL in the search options",
       key_header(3, 2) + two +
           summary_bytes([](run_summary& s) { s.search = "--x\x7f"; }),
       "the run summary: its search options hold", ""},
      {"escape in the version",
       key_header(3, 2) + two +
           summary_bytes([](run_summary& s) { s.version = "\x1b[2J"; }),
       "the run summary: its program version holds the control byte \\x1B", ""},
      {"CR LF header's last name",
       key_header(3, 2) + two +
           summary_bytes([](run_summary& s) { s.names[3] = "w\r"; }),
       "", ""},
      {"header input count flipped",
       key_header(2, 2) + record("+ab") + record("*ac") +
           summary_bytes([](auto&) {}),
       "the header gives 2 input variables, but the run summary records a "
       "run of 3",
       ""},
      {"more inputs than -v allows",
       key_header(3, 0) + summary_bytes([](run_summary& s) {
         // No names and no model, so the check that fails is the header's 3 inputs against
         // max_vars 2.
         s.names.clear();
         s.parameters.max_vars = 2;
         s.model_kind = final_model::none;
       }),
       "the header gives 3 input variables, but the run summary records a "
       "run of at most 2",
       ""},
      {"more records than passes",
       key_header(3, 2) + two +
           summary_bytes([](run_summary& s) { s.parameters.npass = 1; }),
       "the header announces 2 records, but the run summary records a run "
       "of 1 passes",
       ""},
      {"summary cut after its tag",
       key_header(3, 2) + two + std::string(k_summary_tag), "",
       "it is cut short"},
      {"largest model", extended_bytes(k_max_model_genes, "a"), "", ""},
      {"one gene too many", extended_bytes(k_max_model_genes + 1, "a"), "",
       "its extended model has 17 genes, more than the 16"},
      {"longest gene",
       extended_bytes(1, std::string(k_max_gene_length - 1, 'S') + "a"), "",
       ""},
      {"gene too long",
       extended_bytes(1, std::string(k_max_gene_length, 'S') + "a"), "",
       "its extended model has a gene text of 8194 symbols"},
      {"found as a law of 1/y^2",
       extended_bytes(1, "a", target_transform::inverse_square), "", ""},
      {"found as a law of y/(a b^2)",
       extended_bytes(1, "a", per_power({1, 2, 0})), "", ""},
      {"powers of more inputs than the key's",
       extended_bytes(1, "a", per_power({1, 2, 0, 1})), "",
       "its function of the target gives powers of 4 inputs, not of the 3 "
       "of the key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const key_file_result read = decode_keyfile(c.bytes, nullptr, nullptr);
    // An empty expected error means the file must be read, with or without its summary.
    if (*c.error != '\0') {
      EXPECT_FALSE(read.key.has_value());
      EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
      continue;
    }
    ASSERT_TRUE(read.key.has_value()) << read.error;
    // An empty problem means the summary must be kept and no problem reported.
    if (*c.problem == '\0') {
      EXPECT_EQ(read.key->summary_problem, "");
      EXPECT_TRUE(read.key->summary.has_value());
    } else {
      EXPECT_NE(read.key->summary_problem.find(c.problem), std::string::npos)
          << read.key->summary_problem;
      EXPECT_FALSE(read.key->summary.has_value());
    }
  }
}

// An empty search writes version 1, which has no stagnated end, so that summary must be refused;
// search options make it version 2 and readable.
TEST(SummaryChecksTest, StagnatedIsAnEndOfVersionTwoOnly) {
  struct Case {
    const char* search;  // empty writes version 1
    bool read;
  } cases[] = {{"--search=extended", true}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    const std::string bytes = summary_bytes([&](run_summary& s) {
      s.end = run_end::stagnated;
      s.search = c.search;
    });
    const run_summary_result read = decode_run_summary(bytes);
    EXPECT_EQ(read.summary.has_value(), c.read) << read.error;
    if (read.summary) {
      EXPECT_EQ(read.summary->end, run_end::stagnated);
    }
  }
}

TEST(SummaryChecksTest, ACRLFHeadersLastNameReadsWithoutItsCR) {
  const run_summary_result read = decode_run_summary(
      summary_bytes([](run_summary& s) { s.names[3] = "w\r"; }));
  ASSERT_TRUE(read.summary.has_value()) << read.error;
  // The CR that a CRLF header leaves on its last column is dropped on reading, so "w\r" comes back
  // as "w".
  EXPECT_EQ(read.summary->names.back(), "w");
}

}  // namespace
}  // namespace gepfit
