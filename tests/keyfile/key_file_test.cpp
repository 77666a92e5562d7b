/*
 * Tests keychain, encode_keyfile, write_keyfile and write_output. The chain keeps its own copies
 * of records in the order they are appended, and first() and next walk through them. The encoder
 * writes the header and then only the first npass records in little-endian layout. A failed write
 * leaves the earlier file and no other file behind.
 */
#include "keyfile/key_file.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "keyfile/output_file.h"
#include "support/capture.h"
#include "support/key_bytes.h"
#include "support/run_binary.h"

namespace gepfit {
namespace {

using testing::captured_stream;
using testing::le_double;
using testing::le_int;
using testing::make_key;

TEST(KeychainTest, KeepsPassOrderAndOwnsCopies) {
  keychain chain;
  scaled_gene record = make_key(1.0, 2.0, "+ab", 0.5);
  chain.append(record);
  // Changing record after the append must not reach the first link.
  record.gene = "Qc";  // the link keeps its own text
  record.length = 2;
  chain.append(record);
  // A default scaled_gene still becomes a link, with length 0.
  chain.append(scaled_gene{});  // a record never filled: an empty text
  const key_link* link = chain.first();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->key.gene, "+ab");
  EXPECT_EQ(link->key.length, 3);
  link = link->next.get();
  EXPECT_EQ(link->key.gene, "Qc");
  link = link->next.get();
  EXPECT_EQ(link->key.length, 0);
  EXPECT_EQ(link->next, nullptr);
}

TEST(KeyFileTest, EncodesTheLittleEndianLayout) {
  keychain chain;
  chain.append(make_key(-0.5, 1.25, "a", 0.75));
  chain.append(make_key(3.0, -2.0, "*+dab", 0.875));
  chain.append(make_key(9.0, 9.0, "b", 0.99));  // the pass that stopped
  std::string problem;
  struct Case {
    std::int32_t npass;
    std::string expected;
  } cases[] = {
      {0, le_int(3) + le_int(0)},
      {1, le_int(3) + le_int(1) + le_double(-0.5) + le_double(1.25) +
              le_int(1) + "a" + le_double(0.75)},
      {2, le_int(3) + le_int(2) + le_double(-0.5) + le_double(1.25) +
              le_int(1) + "a" + le_double(0.75) + le_double(3.0) +
              le_double(-2.0) + le_int(5) + "*+dab" + le_double(0.875)},
  };
  // npass alone decides how many links are written; the third link, the pass that stopped, never
  // appears.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.npass);
    const std::string bytes =
        encode_keyfile(3, c.npass, chain.first(), &problem);
    EXPECT_EQ(bytes, c.expected);
  }
  // One record with the gene "a" takes 8 header bytes plus 28 + 1 record bytes.
  EXPECT_EQ(encode_keyfile(3, 1, chain.first(), &problem).size(), 8u + 29u);
  EXPECT_EQ(problem, "");
}

TEST(KeyFileTest, ReportsAChainShorterThanItsCount) {
  keychain chain;
  chain.append(make_key(1.0, 1.0, "a", 0.5));
  std::string problem;
  // The chain holds one record but npass says 3. The header still announces 3, the single record
  // is written, and problem names the mismatch.
  const std::string bytes = encode_keyfile(2, 3, chain.first(), &problem);
  EXPECT_EQ(problem, "npass and keychain do not match");
  EXPECT_EQ(bytes.substr(0, 8), le_int(2) + le_int(3));
  EXPECT_EQ(bytes.size(), 8u + 29u);
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  while (dirent* entry = readdir(d)) {
    // Names beginning with '.' are skipped, which drops . and .. as well.
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  }
  closedir(d);
  return names;
}

TEST(KeyFileTest, FailedWriteLeavesTheEarlierFileAndNoTemporary) {
  const testing::temp_folder folder;
  const std::string& dir = folder.path();
  const std::string path = dir + "/model.key";
  testing::write_file(path, "earlier contents");
  // Given as the write function, it reports writing only half of each block, so write_output must
  // count the write as failed.
  const auto short_write = [](const void*, std::size_t size, std::FILE*) {
    return size / 2;
  };
  EXPECT_FALSE(write_output(path, std::string(100, 'x'),
                            special_output::refused, short_write)
                   .ok());
  EXPECT_EQ(testing::read_file(path), "earlier contents");
  // Only model.key is left, so the failed write left no temporary file.
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"model.key"});

  std::string problem;
  keychain chain;
  // A chain of no records with npass 0 replaces the file with the 8-byte header alone.
  EXPECT_TRUE(write_keyfile(path, 4, 0, chain.first(), &problem));
  EXPECT_EQ(problem, "");
  EXPECT_EQ(testing::read_file(path), le_int(4) + le_int(0));
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"model.key"});
}

TEST(KeyFileTest, UnwritablePathIsReported) {
  std::string problem;
  EXPECT_FALSE(
      write_keyfile("/nonexistent-folder/out.key", 3, 0, nullptr, &problem));
  // The failure shows only in the return value; problem stays empty.
  EXPECT_EQ(problem, "");
}

}  // namespace
}  // namespace gepfit
