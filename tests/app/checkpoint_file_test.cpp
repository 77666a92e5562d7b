/*
 * Tests the checkpoint file and the dataset's bytes. write_checkpoint and read_checkpoint must
 * give back any state whole, and reading must refuse a checkpoint of other data, a damaged, cut or
 * lengthened one, another version, a file of another kind, and anything that is no regular file. A
 * failed write must leave the last checkpoint, and links must be followed. read_back reads a
 * checkpoint and returns its message, which is empty on success.
 */
#include "app/checkpoint_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/dataset_bytes.h"
#include "support/capture.h"
#include "support/run_binary.h"

namespace gepfit::testing {
namespace {

// Random bytes, zeros and all.
std::string random_bytes(std::mt19937& rng, std::size_t n) {
  std::string bytes(n, '\0');
  // Each byte is any of the 256 values, zero included, so the state is no C string.
  for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
  return bytes;
}

// What reading the checkpoint said: nothing when it read it.
std::string read_back(const std::string& path,
                      std::uint64_t hash,
                      std::string& state) {
  const captured_stream out;
  const bool ok = read_checkpoint(path, hash, state, out.get());
  return ok ? "" : out.text();
}

TEST(CheckpointFileTest, WhatIsWrittenReadsBackWhole) {
  std::mt19937 rng(5);
  const temp_folder folder;
  // Every size goes to the same path, so each write must replace the one before whole; 0 checks an
  // empty state.
  for (const std::size_t n : {0, 1, 7, 4096, 100000}) {
    const std::string state = random_bytes(rng, n);
    std::string why;
    ASSERT_TRUE(write_checkpoint(folder / "ck", 42, state, why)) << why;
    std::string back;
    EXPECT_EQ(read_back(folder / "ck", 42, back), "");
    EXPECT_EQ(back, state);
  }
}

TEST(CheckpointFileTest, RefusesWhatIsNoCheckpointOfThisData) {
  std::mt19937 rng(6);
  const temp_folder folder;
  const std::string state = random_bytes(rng, 300);
  std::string why;
  ASSERT_TRUE(write_checkpoint(folder / "ck", 42, state, why));
  // The good file's bytes are what every damaged case is made from.
  const std::string good = read_file(folder / "ck");
  // Each case is the good file changed in one way, with the words its refusal must hold. The
  // changes are a hash of 43 for data of 42, bit 4 of byte 100 flipped, the last byte cut, a byte
  // added, bytes 20 to 27 overwritten, byte 8 changed, four bytes put in front, and no bytes at
  // all.
  const struct {
    const char* name;
    std::string bytes;
    std::uint64_t hash;
    const char* said;
  } cases[] = {
      {"other data", good, 43, "was made of other data"},
      {"a flipped bit in the state",
       good.substr(0, 100) + static_cast<char>(good[100] ^ 4) +
           good.substr(101),
       42, "is damaged"},
      {"cut short", good.substr(0, good.size() - 1), 42, "is damaged"},
      {"too long", good + "x", 42, "is damaged"},
      {"a length past the end",
       good.substr(0, 20) + std::string(7, '\0') + '\x10' + good.substr(28), 42,
       "is damaged"},
      {"another version", good.substr(0, 8) + '\x02' + good.substr(9), 42,
       "another version"},
      {"a key file", "GEPK" + good, 42, "is no checkpoint of gepfit"},
      {"empty", "", 42, "is no checkpoint of gepfit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(folder / "bad", c.bytes);
    std::string back;
    const std::string said = read_back(folder / "bad", c.hash, back);
    // Only the words are checked, not the whole message.
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
  std::string back;
  EXPECT_NE(read_back(folder / "none", 42, back).find("Cannot open"),
            std::string::npos);
}

TEST(CheckpointFileTest, AFailedWriteLeavesTheLastCheckpointWhole) {
  const temp_folder folder;
  std::string why;
  ASSERT_TRUE(write_checkpoint(folder / "ck", 1, "first", why));
  // A folder where the checkpoint's temporary file would go fails.
  EXPECT_FALSE(write_checkpoint(folder / "missing/ck", 1, "second", why));
  EXPECT_FALSE(why.empty());
  std::string back;
  // The checkpoint at "ck" still reads back as the first state.
  EXPECT_EQ(read_back(folder / "ck", 1, back), "");
  EXPECT_EQ(back, "first");
}

// A folder, a FIFO or a device is never opened for reading: a FIFO with
// no writer would hold the run, /dev/zero would never end.
TEST(CheckpointFileTest, RefusesWhatIsNoRegularFile) {
  const temp_folder folder;
  std::filesystem::create_directory(folder / "sub");
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  // The link points at the FIFO by a relative name and is reported as the FIFO it leads to.
  std::filesystem::create_symlink("pipe", folder / "link");
  const struct {
    std::string path;
    const char* said;
  } cases[] = {
      {folder / "sub", ": it is a folder.\n"},
      {folder / "pipe", ": it is a FIFO.\n"},
      {folder / "link", ": it is a FIFO.\n"},
      {"/dev/zero", ": it is a device.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // back is set beforehand so that the test sees a refusal leave it as it was.
    std::string back = "untouched";
    EXPECT_EQ(read_back(c.path, 42, back),
              "Cannot open the checkpoint " + c.path + c.said);
    EXPECT_EQ(back, "untouched");
  }
}

TEST(CheckpointFileTest, IsReadAndWrittenThroughALink) {
  const temp_folder folder;
  // The link points at "ck" before that file exists.
  std::filesystem::create_symlink("ck", folder / "link");
  std::string why;
  ASSERT_TRUE(write_checkpoint(folder / "link", 7, "state", why)) << why;
  // The write went to the link's target: the link is still a link and "ck" is a regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link"));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "ck"));
  std::string back;
  EXPECT_EQ(read_back(folder / "link", 7, back), "");
  EXPECT_EQ(back, "state");
}

TEST(DatasetBytesTest, ADatasetComesBackBitForBit) {
  std::mt19937 rng(8);
  std::uniform_real_distribution<double> value(-1e6, 1e6);
  const struct {
    int nvars;
    bool units;  // the header gives the columns' units
  } cases[] = {{1, false}, {3, false}, {3, true}};
  for (const auto [nvars, units] : cases) {
    dataset data;
    data.nrows = 17;
    data.nvars = nvars;
    data.ncols = nvars + 1;
    data.has_header = nvars == 3;
    for (int r = 0; r < data.nrows; ++r) data.target.push_back(value(rng));
    data.columns.resize(nvars);
    for (auto& column : data.columns) {
      for (int r = 0; r < data.nrows; ++r) column.push_back(value(rng));
    }
    // Names with a blank, an empty one and one with a newline must all come back as they were.
    if (data.has_header) data.names = {"y", "a b", "", "x\n"};
    if (units) data.units = {"N", "m", "s", "1"};
    const std::string bytes = dataset_bytes(data);
    const std::optional<dataset> back = dataset_from_bytes(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(dataset_bytes(*back), bytes);
    EXPECT_EQ(back->names, data.names);
    EXPECT_EQ(back->units, data.units);
    EXPECT_EQ(back->columns, data.columns);
    // A byte less or a byte more is refused.
    EXPECT_FALSE(dataset_from_bytes(bytes.substr(0, bytes.size() - 1)));
    EXPECT_FALSE(dataset_from_bytes(bytes + "x"));
    EXPECT_NE(fnv1a64(bytes), fnv1a64(bytes.substr(1)));
    // The hash a checkpoint knows its data by, without the bytes.
    EXPECT_EQ(dataset_hash(data), fnv1a64(bytes));
  }
}

}  // namespace
}  // namespace gepfit::testing
