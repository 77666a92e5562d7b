/*
 * Tests decode_keyfile and read_keyfile on key files built by hand. A file is a header of two
 * little-endian 32-bit integers (the input count, then the record count), then records, then an
 * optional run summary. Each record holds intercept, slope, a 32-bit gene length, the gene text
 * and R-square. The helpers build valid records, the files at the limits of letter count and size,
 * and files whose summary names an extended model. The tables compare exact error strings, so any
 * change to a reader message must be made here too.
 */
#include "keyfile/key_file_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/karva.h"
#include "keyfile/key_file.h"
#include "support/bits.h"
#include "support/capture.h"
#include "support/key_bytes.h"
#include "support/run_binary.h"

namespace gepfit {
namespace {

using testing::key_header;
using testing::le_double;
using testing::le_int;
using testing::make_key;

const char k_functions1[] = "ACDELQRS";
const char k_functions2[] = "+*-/^";

// A whole record whose length field matches its gene text.
std::string record(const std::string& gene) {
  // The fixed fields take 8 + 8 + 4 + 8 = 28 bytes, so a record with a one-symbol gene is 29
  // bytes, the "at least 29" in the reader's message.
  return le_double(0.5) + le_double(2.0) +
         le_int(static_cast<std::int32_t>(gene.size())) + gene +
         le_double(0.75);
}

TEST(KeyFileReaderTest, ReadsWhatTheWriterWrites) {
  keychain chain;
  chain.append(make_key(0.057873, -0.720933, "-D*-abbc", 0.787));
  chain.append(make_key(-1.25, 0.5, "+S*eaab", 0.96));  // reads e
  chain.append(make_key(9.0, 9.0, "a", 0.99));          // the pass that stopped
  std::string problem;
  // npass 2 writes only the first two links, so the third link, the pass that stopped, never
  // reaches the file.
  const std::string bytes = encode_keyfile(4, 2, chain.first(), &problem);

  const key_file_result read =
      decode_keyfile(bytes, k_functions1, k_functions2);
  ASSERT_TRUE(read.key) << read.error;
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.key->initial_nvars, 4);
  ASSERT_EQ(read.key->records.size(), 2u);
  const key_link* link = chain.first();
  for (const scaled_gene& got : read.key->records) {
    EXPECT_EQ(got.gene, link->key.gene);
    EXPECT_EQ(got.length, link->key.length);
    // Doubles are compared through their bit patterns and not with ==, so intercept, slope and
    // R-square must come back exactly.
    EXPECT_EQ(testing::bits(got.intercept), testing::bits(link->key.intercept));
    EXPECT_EQ(testing::bits(got.slope), testing::bits(link->key.slope));
    EXPECT_EQ(testing::bits(got.rsquare), testing::bits(link->key.rsquare));
    link = link->next.get();
  }
}

// 30 inputs and 19 appended variables, the last reading the one before it,
// whose letter lies past '~'.
std::string every_variable_appended() {
  // With 30 inputs the inputs run from a to '~' ('a' + 29 = 126). The 19 appended variables take
  // letters from 127 upward, 49 letters in all, the same total as 4 inputs plus the 45 the reader
  // allows below.
  std::string bytes = key_header(30, 19);
  for (int k = 0; k < 18; ++k) bytes += record("a");
  // The last record appends letter 'a' + 48 and reads 'a' + 47 = 144, the variable appended by the
  // record before it.
  return bytes + record(std::string(1, char('a' + 47)));
}

// A run that starts from one input and appends every other variable, each
// with the longest gene text, and keeps the longest run summary: the
// longest key file there is.
std::string longest_key_file() {
  std::string bytes = key_header(1, k_key_max_records);
  // Every symbol but the last is the one-operand S, so the closing a completes the tree at any
  // length, and this text has the longest length the reader accepts.
  const std::string gene = std::string(k_key_max_gene_length - 1, 'S') + "a";
  for (int k = 0; k < k_key_max_records; ++k) bytes += record(gene);
  run_summary summary;
  summary.names = {""};
  std::string block;
  // The first encoding measures the summary with an empty name. The name is then padded with x by
  // the room left under k_key_max_summary_size, and the second call adds the larger block after
  // the records.
  encode_run_summary(summary, block);
  summary.names[0].resize(k_key_max_summary_size - block.size(), 'x');
  encode_run_summary(summary, bytes);
  return bytes;
}

// The size adds up from its parts: an 8-byte header plus 48 × (28 + 8193) record bytes plus
// 1048576 summary bytes gives 1443192, where 8193 is the longest gene length the reader accepts.
const char k_too_long[] =
    "the file is longer than the 1443192 bytes of the longest key file (48 "
    "records of genes of head length 4096 and a run summary of 1048576 "
    "bytes)";

// In "widest start" the gene reads '~', the thirtieth input; with 30 inputs the record's own
// letter would be 'a' + 30.
TEST(KeyFileReaderTest, AcceptsTheEdgesOfWhatARunWrites) {
  struct Case {
    const char* name;
    std::string bytes;
    int records;
  } cases[] = {
      {"header alone", key_header(4, 0), 0},
      {"one-symbol gene", key_header(1, 1) + record("a"), 1},
      {"widest start", key_header(30, 1) + record("+a~"), 1},
      {"every variable appended", every_variable_appended(), 19},
      {"longest gene",
       key_header(1, 1) +
           record(std::string(k_key_max_gene_length - 1, 'S') + "a"),
       1},
      {"longest file", longest_key_file(), 48},
      // Symbols the run decoded as it appended the variable, whatever the
      // pass made of them: its own letter, and unused symbols after the
      // tree.
      {"own letter", key_header(1, 1) + record("+ab"), 1},
      {"symbols past the tree", key_header(2, 1) + record("aQ+"), 1},
  };
  // Every case must decode and report its own record count; the ASSERT stops a case before it
  // counts the records of a key that is absent.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const key_file_result read =
        decode_keyfile(c.bytes, k_functions1, k_functions2);
    ASSERT_TRUE(read.key) << read.error;
    EXPECT_EQ(static_cast<int>(read.key->records.size()), c.records);
  }
}

TEST(KeyFileReaderTest, SaysWhatIsWrongWithABadFile) {
  // lead is a record's intercept and slope alone, 16 bytes, so the cases below can cut a record at
  // any later point. With lead.substr(0, 10) only 10 bytes are left.
  const std::string lead = le_double(0.5) + le_double(2.0);
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"empty file", "",
       "the file is shorter than its 8-byte header: it holds 0 bytes"},
      {"part of a header", key_header(4, 1).substr(0, 5),
       "the file is shorter than its 8-byte header: it holds 5 bytes"},
      {"no input variable", key_header(0, 0),
       "the header gives 0 input variables; a run starts from 1 to 30"},
      {"too many input variables", key_header(31, 0),
       "the header gives 31 input variables; a run starts from 1 to 30"},
      {"negative npass", key_header(4, -1), "the header announces -1 records"},
      {"more records than letters", key_header(4, 46),
       "the header announces 46 records, but a run that starts from 4 input "
       "variables appends at most 45"},
      {"record cut in its fixed fields", key_header(4, 1) + lead.substr(0, 10),
       "record 0 (variable e) is cut short: 10 bytes are left of the at "
       "least 29 it takes"},
      {"record cut in its gene text",
       key_header(4, 1) + lead + le_int(5) + "+ab",
       "record 0 (variable e) is cut short: its gene text of 5 symbols and "
       "its R-square need 13 more bytes, 3 are left"},
      {"record cut in its R-square",
       key_header(4, 2) + record("a") + lead + le_int(3) + "+ab" + "1234",
       "record 1 (variable f) is cut short: its gene text of 3 symbols and "
       "its R-square need 11 more bytes, 7 are left"},
      {"length zero", key_header(4, 1) + lead + le_int(0) + le_double(0.5),
       "record 0 (variable e): gene text length 0 is outside 1 to 8193, the "
       "longest gene of any head length up to 4096"},
      {"negative length", key_header(4, 1) + lead + le_int(-5),
       "record 0 (variable e): gene text length -5 is outside 1 to 8193, the "
       "longest gene of any head length up to 4096"},
      {"length past any head length", key_header(4, 1) + lead + le_int(8194),
       "record 0 (variable e): gene text length 8194 is outside 1 to 8193, "
       "the longest gene of any head length up to 4096"},
      {"symbol of no set", key_header(4, 1) + record("+aZ"),
       "record 0 (variable e): gene text \"+aZ\" holds 'Z', which is neither "
       "one of the variables a to e nor a function symbol (one-operand "
       "ACDELQRS, two-operand +*-/^)"},
      {"variable not yet appended",
       key_header(4, 2) + record("a") + record("*ag"),
       "record 1 (variable f): gene text \"*ag\" holds 'g', which is neither "
       "one of the variables a to f nor a function symbol (one-operand "
       "ACDELQRS, two-operand +*-/^)"},
      {"unprintable symbol", key_header(4, 1) + record(std::string("Q\x01", 2)),
       "record 0 (variable e): gene text \"Q\\x01\" holds '\\x01', which is "
       "neither one of the variables a to e nor a function symbol "
       "(one-operand ACDELQRS, two-operand +*-/^)"},
      {"one operand missing", key_header(4, 1) + record("+a"),
       "record 0 (variable e): gene text \"+a\" does not decode: it ends with "
       "1 operand still missing (one-operand ACDELQRS, two-operand +*-/^)"},
      {"two operands missing", key_header(4, 1) + record("*+a"),
       "record 0 (variable e): gene text \"*+a\" does not decode: it ends "
       "with 2 operands still missing (one-operand ACDELQRS, two-operand "
       "+*-/^)"},
      {"fewer records than announced",
       key_header(4, 3) + record("a") + record("Se"),
       "the header announces 3 records, but the file holds 2"},
      {"more records than announced",
       key_header(4, 1) + record("a") + record("Se") + record("b"),
       "the header announces 1 record, but the file holds 3"},
      {"trailing bytes", key_header(4, 1) + record("a") + "xyz",
       "3 bytes follow the last of its 1 record"},
      {"trailing bytes after an empty chain", key_header(4, 0) + "\n",
       "1 byte follows a header that announces no record"},
      {"one byte past the longest file", longest_key_file() + "\n", k_too_long},
  };
  // A bad file yields no key at all, never a partial one, together with one exact message. The
  // numbers in the messages follow from the bytes: "+ab" under a length of 5 needs 5 + 8 = 13
  // bytes and has 3, while "+ab1234" under a length of 3 needs 3 + 8 = 11 and has 7. Record 0
  // after 4 inputs is variable e, so it may read a to e only.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const key_file_result read =
        decode_keyfile(c.bytes, k_functions1, k_functions2);
    EXPECT_FALSE(read.key);
    EXPECT_EQ(read.error, c.error);
  }
}

// A key file of `records` after two inputs, with a summary naming the
// model of an extended search made of `genes`.
std::string extended_key(const std::vector<constant_gene>& genes,
                         const std::vector<scaled_gene>& records = {}) {
  // The file has 2 inputs. The model pairs the genes with genes.size() + 1 values, all 1.0, so the
  // cases differ only in their gene texts.
  run_summary summary;
  summary.model_kind = final_model::extended;
  summary.functions1 = k_functions1;
  summary.functions2 = k_functions2;
  summary.search = "--search=extended";
  summary.extended =
      linear_model{genes, std::vector<double>(genes.size() + 1, 1.0)};
  keychain chain;
  for (const scaled_gene& r : records) chain.append(r);
  std::string problem;
  // records.size() serves as npass, so every record given is written ahead of the summary.
  return encode_keyfile(2, static_cast<std::int32_t>(records.size()),
                        chain.first(), &problem, &summary);
}

// The reader gets null function sets here, yet the messages list ACDELQRS and +*-/^, so a summary
// is checked against its own sets. A bad model does not fail the read: the key is still returned
// without its summary, and summary_problem says why. Unlike a record, a model gene may hold the
// constant ?, may read only the inputs a and b, and may not have symbols after its tree.
TEST(KeyFileReaderTest, ExtendedModelIsWholeTreesOverTheInputsAlone) {
  const std::string sets = " (one-operand ACDELQRS, two-operand +*-/^)";
  struct Case {
    const char* name;
    std::string bytes;
    std::string problem;  // "" when the model is used
  } cases[] = {
      {"trees over the inputs and constants",
       extended_key({{"+a?", {2.0}}, {"S*?b", {-1.0}}, {"?", {0.5}}}), ""},
      {"records beside it", extended_key({{"a", {}}}, {make_key(0, 1, "a")}),
       "it names the model of an extended search, but the file holds 1 "
       "record"},
      {"a variable past the inputs", extended_key({{"a", {}}, {"+?c", {1.0}}}),
       "its extended model's gene text \"+?c\" holds 'c', which is neither "
       "one of the variables a to b, the constant ?, nor a function symbol" +
           sets},
      {"symbols that run out", extended_key({{"*a", {}}}),
       "its extended model's gene text \"*a\" does not decode: it ends with "
       "1 operand still missing" +
           sets},
      {"symbols past the tree", extended_key({{"?a", {3.0}}}),
       "its extended model's gene text \"?a\" ends its tree after 1 of its 2 "
       "symbols"},
      {"an empty gene", extended_key({{"", {}}}),
       "its extended model has a gene text of 0 symbols"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const key_file_result read = decode_keyfile(c.bytes, nullptr, nullptr);
    ASSERT_TRUE(read.key) << read.error;
    EXPECT_EQ(read.key->summary_problem, c.problem);
    EXPECT_EQ(read.key->summary.has_value(), c.problem.empty());
  }
}

// With one input, record 0 is variable b. The message shows only the first 40 of the 62 symbols
// followed by "...", even though the fault lies at the end.
TEST(KeyFileReaderTest, ShowsOnlyTheStartOfALongGeneText) {
  const std::string gene = std::string(60, 'Q') + "+a";
  const key_file_result read = decode_keyfile(key_header(1, 1) + record(gene),
                                              k_functions1, k_functions2);
  EXPECT_EQ(read.error,
            "record 0 (variable b): gene text \"" + std::string(40, 'Q') +
                "...\" does not decode: it ends with 1 operand still missing "
                "(one-operand ACDELQRS, two-operand +*-/^)");
}

TEST(KeyFileReaderTest, TheFunctionSetsDecideWhatDecodes) {
  // B is in neither default set, so the first decode fails. As a two-operand symbol in "Q"/"B" it
  // takes a and b, and the gene decodes.
  const std::string bytes = key_header(2, 1) + record("Bab");
  EXPECT_FALSE(decode_keyfile(bytes, k_functions1, k_functions2).key);
  EXPECT_TRUE(decode_keyfile(bytes, "Q", "B").key);
  // As a one-operand symbol B leaves b unused, which decodes.
  EXPECT_TRUE(decode_keyfile(bytes, "B", "+").key);
}

// Every gene over a small alphabet that the reader accepts is one the
// decoder builds a tree for, and the other way round.
TEST(KeyFileReaderTest, AcceptsExactlyTheGenesTheDecoderDecodes) {
  const std::string alphabet = "abcQS+*";  // c is the record's own letter
  // genes starts as one empty string, so the first round gives the 7 one-symbol genes, and each
  // round adds every symbol to every gene.
  std::vector<std::string> genes{""};
  int checked = 0;
  for (int length = 1; length <= 5; ++length) {
    std::vector<std::string> longer;
    for (const std::string& gene : genes) {
      for (char symbol : alphabet) longer.push_back(gene + symbol);
    }
    genes.swap(longer);
    for (const std::string& gene : genes) {
      const bool accepted =
          decode_keyfile(key_header(2, 1) + record(gene), "QS", "+*")
              .key.has_value();
      // build_et gets "abc", the two inputs and the record's own letter, which are the variables
      // the reader allows in record 0 after 2 inputs. It returns null for a gene that does not
      // decode.
      const bool decoded =
          build_et(gene.data(), length, "abc", "QS", "+*", nullptr) != nullptr;
      EXPECT_EQ(accepted, decoded) << gene;
      ++checked;
    }
  }
  // 7 + 49 + 343 + 2401 + 16807 = 19607, every gene of length 1 to 5 over the seven symbols.
  EXPECT_EQ(checked, 7 + 49 + 343 + 2401 + 16807);
}

TEST(KeyFileReaderTest, NamesTheFileInEveryMessage) {
  const testing::temp_folder folder;
  const std::string& dir = folder.path();
  const std::string path = dir + "/short.key";
  testing::write_file(path, key_header(4, 2) + record("a"));
  // read_keyfile puts the path and ": " before each message. The system's error text follows
  // "cannot be read" for a missing file and for a folder.
  EXPECT_EQ(read_keyfile(path, k_functions1, k_functions2).error,
            path + ": the header announces 2 records, but the file holds 1");
  EXPECT_EQ(read_keyfile(dir + "/none.key", k_functions1, k_functions2).error,
            dir + "/none.key: cannot be read: No such file or directory");
  EXPECT_EQ(read_keyfile(dir, k_functions1, k_functions2).error,
            dir + ": cannot be read: Is a directory");
}

TEST(KeyFileReaderTest, ReadsAFileUpToTheLongestKeyFile) {
  const testing::temp_folder folder;
  const std::string& dir = folder.path();
  struct Case {
    const char* name;
    std::string path;
    std::string contents;  // written to `path` when not empty
    std::string error;
  } cases[] = {
      {"longest file", dir + "/longest.key", longest_key_file(), ""},
      {"one byte more", dir + "/longer.key", longest_key_file() + "\n",
       dir + "/longer.key: " + k_too_long},
      // Without the limit this would read until memory runs out.
      {"endless input", "/dev/zero", "",
       std::string("/dev/zero: ") + k_too_long},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The /dev/zero case has no contents, so nothing is written to it.
    if (!c.contents.empty()) testing::write_file(c.path, c.contents);
    const key_file_result read =
        read_keyfile(c.path, k_functions1, k_functions2);
    // /dev/zero never ends, so reading stops once the input passes the longest key file, with the
    // same message as a real file that is one byte too long.
    EXPECT_EQ(read.key.has_value(), c.error.empty());
    EXPECT_EQ(read.error, c.error);
  }
}

}  // namespace
}  // namespace gepfit
