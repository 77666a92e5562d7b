/*
 * Tests check_output, which decides before a write whether a path may take an output file, and how
 * write_output treats special files, folders and links. check_output matches the path against the
 * guarded files through '..' and symbolic links. Guarded entries marked true are outputs that may
 * not exist yet and still clash, while unmarked ones clash only when they exist. clash holds the
 * index of the guarded entry hit, and error holds the errno when the path cannot be written.
 * special_output chooses whether a FIFO is refused or written in place.
 */
#include "keyfile/output_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "keyfile/output_file.h"
#include "support/run_binary.h"

namespace gepfit {
namespace {

using testing::read_file;
using testing::temp_folder;
using testing::write_file;

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename());
  }
  // directory_iterator gives no fixed order, so the names are sorted before they are compared with
  // a list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OutputCheckTest, RefusesWhatCannotTakeTheFile) {
  const temp_folder dir;
  const auto at = [&](const char* name) { return dir / name; };
  write_file(at("data"), "1 2\n");
  std::filesystem::create_directory(at("folder"));
  ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("data", at("data.link"));
  std::filesystem::create_symlink("folder/new.key", at("new.link"));
  // loop is a link to itself, so following it fails with ELOOP.
  std::filesystem::create_symlink("loop", at("loop"));
  constexpr auto refused = special_output::refused;
  constexpr auto in_place = special_output::written_in_place;
  // In "the data" clash is 1 because the data is the second guarded entry. A folder is refused
  // even when in place is chosen, and /dev/null is refused as a device. A FIFO passes only when it
  // is written in place.
  const struct {
    const char* name;
    std::string path;
    special_output special;
    std::vector<guarded_file> guarded;
    output_problem problem;
    int error;
    std::size_t clash;
  } cases[] = {
      {"a new file",
       at("new"),
       refused,
       {{at("data")}},
       output_problem::none,
       0,
       0},
      {"a file there", at("data"), refused, {}, output_problem::none, 0, 0},
      {"the data",
       at("data"),
       refused,
       {{at("other")}, {at("data")}},
       output_problem::same_file,
       0,
       1},
      {"the data by another path",
       at("folder/../data"),
       in_place,
       {{at("data")}},
       output_problem::same_file,
       0,
       0},
      {"a link to the data",
       at("data.link"),
       in_place,
       {{at("data")}},
       output_problem::same_file,
       0,
       0},
      {"an output not there yet",
       at("new.key"),
       refused,
       {{at("data")}, {at("./folder/../new.key"), true}},
       output_problem::same_file,
       0,
       1},
      {"a link to an output not there yet",
       at("new.link"),
       refused,
       {{at("folder/new.key"), true}},
       output_problem::same_file,
       0,
       0},
      {"another output not there yet",
       at("new.key"),
       refused,
       {{at("folder/new.key"), true}},
       output_problem::none,
       0,
       0},
      {"an input not there is no output",
       at("new.key"),
       refused,
       {{at("new.key")}},
       output_problem::none,
       0,
       0},
      {"a folder", at("folder"), in_place, {}, output_problem::folder, 0, 0},
      {"a FIFO refused", at("pipe"), refused, {}, output_problem::fifo, 0, 0},
      {"a FIFO written in place",
       at("pipe"),
       in_place,
       {},
       output_problem::none,
       0,
       0},
      {"a device refused",
       "/dev/null",
       refused,
       {},
       output_problem::device,
       0,
       0},
      {"a missing folder",
       at("missing/new"),
       in_place,
       {},
       output_problem::cannot_write,
       ENOENT,
       0},
      {"below a file",
       at("data/new"),
       in_place,
       {},
       output_problem::cannot_write,
       ENOTDIR,
       0},
      {"links in a loop",
       at("loop"),
       in_place,
       {},
       output_problem::cannot_write,
       ELOOP,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const output_check check = check_output(c.path, c.special, c.guarded);
    EXPECT_EQ(check.problem, c.problem);
    // When the errno differs, its text is printed to make the failure readable.
    EXPECT_EQ(check.error, c.error) << std::strerror(check.error);
    EXPECT_EQ(check.clash, c.clash);
  }
}

TEST(OutputFileTest, RefusedSpecialFileAndFolderAreLeftAlone) {
  const temp_folder dir;
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  // A refused FIFO gives EINVAL and a folder gives EISDIR. The checks below show that both are
  // left as they were and that no new file appears.
  EXPECT_EQ(write_output(dir / "pipe", "x", special_output::refused).error,
            EINVAL);
  EXPECT_EQ(
      write_output(dir / "folder", "x", special_output::written_in_place).error,
      EISDIR);
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"folder", "pipe"}));
  EXPECT_TRUE(names_in(dir / "folder").empty());
}

TEST(OutputFileTest, LinkIsFollowedAndKept) {
  const temp_folder dir;
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_symlink("sub/file", dir / "link");
  // The first write creates sub/file through the link, and the second replaces it. Each time the
  // link stays a link and sub holds only file, so no temporary file is left there.
  for (const char* bytes : {"made", "replaced"}) {
    SCOPED_TRACE(bytes);
    EXPECT_TRUE(
        write_output(dir / "link", bytes, special_output::refused).ok());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_EQ(read_file(dir / "sub/file"), bytes);
    EXPECT_EQ(names_in(dir / "sub"), std::vector<std::string>{"file"});
  }
}

}  // namespace
}  // namespace gepfit
