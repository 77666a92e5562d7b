// The checkpoint of the island search never destroys a file it was not
// asked to write, is refused before any data is read when it cannot be
// written, and a checkpoint to resume from is only ever a regular file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/folder_listing.h"
#include "support/run_binary.h"

namespace gepfit::testing {
namespace {

// Limits that keep a run that was wrongly accepted short.
std::vector<std::string> extended_run(const std::string& key,
                                      const std::string& checkpoint) {
  return {"--search=extended",          "data.csv", key,
          "--checkpoint=" + checkpoint, "-i30",     "-p20"};
}

TEST(CheckpointSafetyTest, UnusableCheckpointIsRefusedBeforeTheData) {
  const temp_folder dir;
  const std::string data = read_file(test_data("run_product.csv"));
  write_file(dir / "data.csv", data);
  write_file(dir / "old.key", "earlier");
  std::filesystem::create_symlink("data.csv", dir / "data.link");
  std::filesystem::create_symlink("new.key", dir / "new.link");
  std::filesystem::create_directory(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  const std::vector<std::string> names = names_in(dir.path());
  const struct {
    const char* key;
    const char* checkpoint;
    const char* out;
  } cases[] = {
      {"k.key", "data.csv",
       "The checkpoint data.csv is the input file data.csv.\n"},
      {"k.key", "data.link",
       "The checkpoint data.link is the input file data.csv.\n"},
      {"old.key", "./old.key",
       "The checkpoint ./old.key is the key file old.key.\n"},
      {"new.key", "folder/../new.key",
       "The checkpoint folder/../new.key is the key file new.key.\n"},
      {"new.key", "new.link",
       "The checkpoint new.link is the key file new.key.\n"},
      {"k.key", "folder",
       "Cannot write the checkpoint folder: it is a folder.\n"},
      {"k.key", "pipe", "Cannot write the checkpoint pipe: it is a FIFO.\n"},
      {"k.key", "missing/ck",
       "Cannot write the checkpoint missing/ck: No such file or directory.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.checkpoint);
    const run_result run =
        run_gepfit(extended_run(c.key, c.checkpoint), "", dir.path());
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(read_file(dir / "data.csv") == data) << "the data changed";
    EXPECT_EQ(read_file(dir / "old.key"), "earlier");
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
    EXPECT_EQ(names_in(dir.path()), names);
  }
}

TEST(CheckpointSafetyTest, FolderWeCannotWriteIsRefusedBeforeTheData) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any folder";
  const temp_folder dir;
  write_file(dir / "data.csv", read_file(test_data("run_product.csv")));
  std::filesystem::create_directory(dir / "locked");
  chmod((dir / "locked").c_str(), 0500);
  const run_result run =
      run_gepfit(extended_run("k.key", "locked/ck"), "", dir.path());
  chmod((dir / "locked").c_str(), 0700);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "Cannot write the checkpoint locked/ck: Permission denied.\n");
}

TEST(CheckpointSafetyTest, LinkIsFollowedAndKept) {
  const temp_folder dir;
  write_file(dir / "data.csv", read_file(test_data("run_product.csv")));
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_symlink("sub/run.ck", dir / "run.link");
  const run_result run =
      run_gepfit(extended_run("k.key", "run.link"), "", dir.path());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "run.link"));
  EXPECT_TRUE(read_file(dir / "sub/run.ck").starts_with("GEPFITCK"));
  EXPECT_EQ(names_in(dir / "sub"), std::vector<std::string>{"run.ck"});
  EXPECT_EQ(names_in(dir.path()),
            (std::vector<std::string>{"data.csv", "k.key", "run.link", "sub"}));
}

// The key file would put an end to the checkpoint the run goes on from.
TEST(CheckpointSafetyTest, KeyFileIsNotTheCheckpointToResumeFrom) {
  const temp_folder dir;
  write_file(dir / "data.csv", read_file(test_data("run_product.csv")));
  write_file(dir / "old.ck", "earlier");
  const run_result run = run_gepfit(
      {"--search=extended", "data.csv", "old.ck", "--resume=./old.ck"}, "",
      dir.path());
  EXPECT_EQ(run.out,
            "The key file old.ck is the checkpoint ./old.ck to "
            "resume from.\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read_file(dir / "old.ck"), "earlier");
}

// A FIFO with no writer would hold a reader forever and /dev/zero never
// ends: both are refused without a byte read. `timeout` ends a run that
// waits, and the memory limit one that reads on, so that a failure shows
// as a wrong status and message rather than a test that never ends.
TEST(CheckpointSafetyTest, ResumeFromWhatIsNoRegularFileIsRefused) {
  const temp_folder dir;
  write_file(dir / "data.csv", read_file(test_data("run_product.csv")));
  std::filesystem::create_directory(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  const struct {
    const char* resume;
    const char* said;
  } cases[] = {
      {"folder", "Cannot open the checkpoint folder: it is a folder.\n"},
      {"pipe", "Cannot open the checkpoint pipe: it is a FIFO.\n"},
      {"/dev/zero", "Cannot open the checkpoint /dev/zero: it is a device.\n"},
  };
#ifdef __SANITIZE_ADDRESS__
  // The address sanitizer's shadow memory needs far more address space.
  const std::string limit;
#else
  const std::string limit = "ulimit -v 4000000; ";
#endif
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resume);
    const std::string command =
        limit + "exec timeout 60 " + std::string(GEPFIT_BIN) +
        " --search=extended data.csv --resume=" + c.resume + " -i30 -p20";
    const run_result run =
        run_command({"/bin/sh", "-c", command}, "", dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(last_line(run.out), c.said);
  }
}

}  // namespace
}  // namespace gepfit::testing
