// The run never destroys a file it was not asked to write, never loses a
// finished run, and says so, in its exit status too, when something fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "keyfile/key_file_reader.h"
#include "support/folder_listing.h"
#include "support/run_binary.h"

namespace gepfit::testing {
namespace {

// A short run that appends one variable and writes a key file of one
// record.
const std::vector<std::string> k_short_run = {"-i30", "-p20", "-b1", "-t1"};

std::vector<std::string> short_run(const std::string& data,
                                   const std::string& key) {
  // The data and key paths come first, then the fixed short limits.
  std::vector<std::string> args{data, key};
  args.insert(args.end(), k_short_run.begin(), k_short_run.end());
  return args;
}

// The key file the short run writes to a plain new file.
std::string plain_key_bytes() {
  // Runs the short run once into a fresh folder and returns its key. The tests below compare
  // against these bytes, so they assume the run writes the same key every time.
  const temp_folder dir;
  run_gepfit(short_run(test_data("run_product.csv"), dir / "plain.key"));
  return read_file(dir / "plain.key");
}

TEST(KeyFileSafetyTest, DeviceIsWrittenInPlaceNotReplaced) {
  const temp_folder dir;
  // 1,3 and 1,7 are the Linux device numbers of /dev/null and /dev/full. The null device accepts
  // the key; the full device fails the write with status 1.
  const struct {
    const char* name;
    dev_t device;
    int status;
    const char* last_line;
  } cases[] = {
      {"null", makedev(1, 3), 0, "CPU time"},
      {"full", makedev(1, 7), 1, "Error writing key file "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string node = dir / c.name;
    // Making device nodes needs privilege. GTEST_SKIP ends the whole test here, not only the
    // current case.
    if (mknod(node.c_str(), S_IFCHR | 0666, c.device) != 0) {
      GTEST_SKIP() << "cannot make device nodes here";
    }
    const run_result run =
        run_gepfit(short_run(test_data("run_product.csv"), node));
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(last_line(run.out).starts_with(c.last_line)) << run.out;
    struct stat status;
    ASSERT_EQ(lstat(node.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    // A node still of the same type and numbers shows that the key was written into the device,
    // not renamed over it.
    EXPECT_EQ(status.st_rdev, c.device);
    // `&c - cases` is the case index, so the folder must hold only the nodes made so far: no
    // temporary file is left behind.
    EXPECT_EQ(names_in(dir.path()).size(), 1u + (&c - cases));
  }
}

TEST(KeyFileSafetyTest, FifoReceivesTheKeyBytes) {
  const temp_folder dir;
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  // cat reads the FIFO in the background into `got`. The shell keeps gepfit's status, waits for
  // cat, then exits with that status.
  std::string command = "cat pipe > got & " + std::string(GEPFIT_BIN);
  for (const std::string& arg :
       short_run(test_data("run_product.csv"), "pipe")) {
    command += " " + arg;
  }
  command += " > /dev/null; status=$?; wait; exit $status";
  const run_result run =
      run_command({"/bin/sh", "-c", command}, "", dir.path());
  EXPECT_EQ(run.status, 0);
  // The bytes through the FIFO match those written to a plain file.
  EXPECT_EQ(read_file(dir / "got"), plain_key_bytes());
}

TEST(KeyFileSafetyTest, LinkIsFollowedAndKept) {
  const temp_folder dir;
  const std::string expected = plain_key_bytes();
  write_file(dir / "model.key", "earlier");
  // The mode 0640 must survive the write through the link.
  chmod((dir / "model.key").c_str(), 0640);
  std::filesystem::create_symlink("model.key", dir / "link.key");
  // The dangling link points into sub, which is made only on the next line. The run must create
  // sub/new.key through it.
  std::filesystem::create_symlink("sub/new.key", dir / "dangling.key");
  std::filesystem::create_directory(dir / "sub");
  for (const char* link : {"link.key", "dangling.key"}) {
    SCOPED_TRACE(link);
    const run_result run =
        run_gepfit(short_run(test_data("run_product.csv"), dir / link));
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / link));
    // Reading through the link gives the new key, and the link itself stays a link.
    EXPECT_EQ(read_file(dir / link), expected);
  }
  struct stat status;
  ASSERT_EQ(stat((dir / "model.key").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  // Only the names made here remain: the run leaves no temporary file.
  EXPECT_EQ(names_in(dir.path()),
            (std::vector<std::string>{"dangling.key", "link.key", "model.key",
                                      "sub"}));
  EXPECT_EQ(names_in(dir / "sub"), std::vector<std::string>{"new.key"});
}

TEST(KeyFileSafetyTest, UnusableKeyPathIsRefusedBeforeTheData) {
  const temp_folder dir;
  const std::string data = read_file(test_data("run_product.csv"));
  write_file(dir / "data.csv", data);
  // data.key links to the input, and lost.key dangles into a folder gone that does not exist.
  std::filesystem::create_symlink("data.csv", dir / "data.key");
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink("gone/new.key", dir / "lost.key");
  const struct {
    const char* key;
    const char* out;
  } cases[] = {
      {"missing/k.key",
       "Cannot write key file missing/k.key: No such file or directory.\n"},
      {"lost.key",
       "Cannot write key file lost.key: No such file or directory.\n"},
      {"data.csv/k.key",
       "Cannot write key file data.csv/k.key: Not a directory.\n"},
      {"data.csv", "The key file data.csv is the input file data.csv.\n"},
      {"./data.csv", "The key file ./data.csv is the input file data.csv.\n"},
      {"data.key", "The key file data.key is the input file data.csv.\n"},
      {"folder", "Cannot write key file folder: it is a folder.\n"},
  };
  // Each refusal has status 1 and leaves the data untouched.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const run_result run = run_gepfit({"data.csv", c.key}, "", dir.path());
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(read_file(dir / "data.csv"), data);
  }
  // No case creates any file.
  EXPECT_EQ(
      names_in(dir.path()),
      (std::vector<std::string>{"data.csv", "data.key", "folder", "lost.key"}));
}

TEST(KeyFileSafetyTest, KeyFolderWeCannotWriteIsRefusedBeforeTheData) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any folder";
  const temp_folder dir;
  std::filesystem::create_directory(dir / "locked");
  // Mode 0500 lets the folder be read and entered but not written. Both searches must refuse with
  // EACCES.
  chmod((dir / "locked").c_str(), 0500);
  for (const char* search : {"--search=classic", "--search=extended"}) {
    const run_result run = run_gepfit(
        {search, test_data("run_product.csv"), dir / "locked/k.key"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Cannot write key file " + (dir / "locked/k.key") +
                           ": Permission denied.\n");
  }
  chmod((dir / "locked").c_str(), 0700);
}

// timeout signals the run, then its whole process group: two SIGTERMs.
// Whenever they come, the key file is complete, or absent when they came
// before the first pass began, and no temporary file is left.
TEST(KeyFileSafetyTest, TimeoutNeverLosesTheKeyFile) {
  const temp_folder dir;
  const std::string head = std::string(GEPFIT_BIN) + " " +
                           test_data("run_product.csv") + " k.key -e1 -p50 -t2";
  const std::string run = head + " -i2000000000 > /dev/null";
  // The limits start where a run of one generation ends, the handlers long
  // in place, so that they fall across the search and the key file's
  // write however slowly this build starts (sanitizers, a loaded machine).
  const auto before = std::chrono::steady_clock::now();
  // A run of one generation measures how long start-up takes, so the limits below land after the
  // handlers are in place.
  run_command({"/bin/sh", "-c", head + " -i1 > /dev/null"}, "", dir.path());
  const double startup =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - before)
          .count();
  int complete = 0;
  for (int i = 0; i < 100; ++i) {
    // Limits run from start-up plus 2 ms to start-up plus 100 ms in 2 ms steps. Each limit is used
    // twice over the 100 runs.
    const std::string limit = std::to_string(startup + 0.002 * (i % 50 + 1));
    // Clears the last run's key so each run is judged alone. Removing a file that is absent is no
    // error.
    std::filesystem::remove(dir / "k.key");
    run_command({"/bin/sh", "-c", "timeout " + limit + " " + run}, "",
                dir.path());
    const std::vector<std::string> names = names_in(dir.path());
    // An entry other than k.key would be a temporary file left behind.
    ASSERT_LE(names.size(), 1u) << "after a limit of " << limit;
    if (names.empty()) continue;
    ASSERT_EQ(names[0], "k.key");
    // Any key that exists must decode in full.
    const key_file_result key =
        decode_keyfile(read_file(dir / "k.key"), "ACDELQRS", "+*-/^");
    ASSERT_TRUE(key.key.has_value()) << key.error << " after " << limit;
    ++complete;
  }
  // More than half of the 100 runs must have finished writing a key.
  EXPECT_GT(complete, 50);
}

TEST(ExitStatusTest, TellsHowTheRunEnded) {
  const temp_folder dir;
  // Space-separated rows whose last row is one field short.
  write_file(dir / "lf.csv", "y a b\n1 2 3\n2 3 1\n3 1 7\n4 5 \n");
  const struct {
    const char* name;
    std::string command;
    int status;
    std::string err;  // what ends standard error
  } cases[] = {
      {"usage screen", std::string(GEPFIT_BIN), 0, ""},
      {"help", std::string(GEPFIT_BIN) + " -!", 0, "set OMP_NUM_THREADS=8\n"},
      {"unreadable data", std::string(GEPFIT_BIN) + " /proc/self/mem", 1,
       "Regression\n"},
      {"full console", std::string(GEPFIT_BIN) + " lf.csv -e0.2 > /dev/full", 1,
       "Error writing standard output.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const run_result run =
        run_command({"/bin/sh", "-c", c.command}, "", dir.path());
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(run.err.ends_with(c.err)) << run.err;
  }
  // The read error is printed on standard output.
  EXPECT_EQ(run_gepfit({"/proc/self/mem"}).out,
            "Error reading file /proc/self/mem.\n");
}

TEST(DataReadingTest, CarriageReturnAtTheEndReadsLikeANewline) {
  const temp_folder cr, lf;
  // CRLF after the header and a lone carriage return at the end of the file. The run must read the
  // same 4 rows as the LF file.
  write_file(cr / "data", "y,a,b\r\n1 2 3\n2 3 1\n3 1 7\n4 5 6\r");
  write_file(lf / "data", "y,a,b\n1 2 3\n2 3 1\n3 1 7\n4 5 6\n");
  const run_result from_cr =
      run_gepfit({"data", "-i20", "-p10"}, "", cr.path());
  const run_result from_lf =
      run_gepfit({"data", "-i20", "-p10"}, "", lf.path());
  EXPECT_EQ(mask_timing(from_cr.out), mask_timing(from_lf.out));
  EXPECT_NE(from_cr.out.find("4 rows are read from data."), std::string::npos);

  // Without the carriage return the last line is short of a row.
  write_file(cr / "short", "y a b\n1 2 3\n2 3 1\n3 1 7\n4 5 \r");
  const run_result short_row = run_gepfit({"short"}, "", cr.path());
  EXPECT_NE(short_row.out.find("3 rows are read from short."),
            std::string::npos);
  // A file holding only a header, ended by a carriage return.
  write_file(cr / "header", "y,x1,x2\r");
  const run_result header = run_gepfit({"header"}, "", cr.path());
  // The target and input names are listed without the carriage return.
  EXPECT_NE(header.out.find("y(target) x1(a) x2(b) \n"), std::string::npos);
}

// More threads than jobs or processors run as a few do, with the same text.
TEST(ThreadCountTest, HugeThreadCountRunsAsTwoThreadsDo) {
  // Runs the same data with the given thread option and returns the masked console text.
  const auto run_with = [](const char* threads) {
    const run_result run = run_gepfit(
        {test_data("run_product.csv"), "-i200", "-p50", "-b2", threads});
    EXPECT_EQ(run.status, 0);
    return mask_timing(run.out);
  };
  const std::string many = run_with("-t100000");
  const std::string two = run_with("-t2");
  const std::regex processors("Using [0-9]+ of the [0-9]+ processors");
  std::smatch using_line;
  ASSERT_TRUE(std::regex_search(many, using_line, processors));
  // The requested count is reported as given.
  EXPECT_TRUE(using_line.str().starts_with("Using 100000 of the "));
  // Apart from that line, the text equals that of a run with two threads.
  EXPECT_EQ(std::regex_replace(many, processors, "#"),
            std::regex_replace(two, processors, "#"));
}

}  // namespace
}  // namespace gepfit::testing
