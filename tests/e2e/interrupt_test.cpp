// A long run stopped by a signal keeps the passes it finished.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "keyfile/key_file_reader.h"
#include "support/run_binary.h"

namespace gepfit::testing {
namespace {

// A shell script that starts `run` in the background with its report in
// out.txt, waits until the report shows `ready` (the signal handlers are in
// place by then, however loaded the machine), then runs `signals` on $pid
// and waits for the run's end. A run that never shows the line is still
// signalled after a minute, and the test then fails on its text.
std::string signalled_run(const std::string& run,
                          const std::string& ready,
                          const std::string& signals) {
  return run + " > out.txt 2> err.txt & pid=$!; " +
         "for i in $(seq 1200); do grep -q '" + ready +
         "' out.txt && break; sleep 0.05; done; " + signals + "; wait $pid";
}

TEST(InterruptTest, SignalEndsThePassAndKeepsItsResult) {
  const struct {
    const char* signal;
    int status;  // 128 + the signal's number
  } cases[] = {{"INT", 130}, {"TERM", 143}};
  for (const auto& [signal, status] : cases) {
    SCOPED_TRACE(signal);
    const temp_folder folder;
    const std::string& dir = folder.path();
    // A target no pass can beat and an iteration limit no pass reaches:
    // only the signal ends the first pass.
    const std::string script = signalled_run(
        std::string(GEPFIT_BIN) + " " + test_data("run_product.csv") +
            " out.key -e1 -i2000000000 -p50 -t1",
        "^Max iter = ", std::string("kill -") + signal + " $pid");
    const run_result run = run_command({"/bin/bash", "-c", script}, "", dir);
    EXPECT_EQ(run.status, status);
    const std::string out = mask_timing(read_file(dir + "/out.txt"));
    EXPECT_NE(out.find("Cannot meet the R-square target of 1.000 in "),
              std::string::npos);
    EXPECT_NE(out.find("Round 0: new variable d = "), std::string::npos);
    const std::string ending =
        "Interrupted. Quit at round 0.\n"
        "CPU time # seconds. Wall time # seconds. \n";
    ASSERT_GE(out.size(), ending.size());
    EXPECT_EQ(out.substr(out.size() - ending.size()), ending);

    // The key file holds the interrupted pass's appended variable, and
    // says that the run was interrupted.
    const key_file_result read =
        decode_keyfile(read_file(dir + "/out.key"), nullptr, nullptr);
    ASSERT_TRUE(read.key.has_value()) << read.error;
    EXPECT_EQ(read.key->initial_nvars, 3);
    EXPECT_EQ(read.key->records.size(), 1u);
    ASSERT_TRUE(read.key->summary.has_value());
    EXPECT_EQ(read.key->summary->end, run_end::interrupted);
    EXPECT_EQ(read.key->summary->model_kind, final_model::last_appended);
  }
}

// Rows enough that a generation takes a while, so that a second signal
// soon after the first finds the run still going.
std::string write_big_data(const std::string& dir) {
  std::string text = "y,a,b\n";
  for (int i = 0; i < 100000; ++i) {
    const double a = (i % 977) / 97.7;
    const double b = (i % 613) / 61.3;
    text += std::to_string(a * b + a) + "," + std::to_string(a) + "," +
            std::to_string(b) + "\n";
  }
  write_file(dir + "/big.csv", text);
  return dir + "/big.csv";
}

// The model found so far is reported and kept, whether the signal comes
// once or, as timeout sends it to the run and then to its process group,
// twice in a moment.
TEST(InterruptTest, ExtendedSearchKeepsItsBestModel) {
  const struct {
    const char* name;
    const char* signals;
  } cases[] = {
      {"one", "kill -INT $pid"},
      {"supervisor's two", "kill -INT $pid; sleep 0.1; kill -INT $pid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const temp_folder folder;
    const std::string& dir = folder.path();
    // No pass goes long without improving before the signal comes.
    const std::string script = signalled_run(
        std::string(GEPFIT_BIN) + " --search=extended " + write_big_data(dir) +
            " out.key -e1 -i2000000000 -p300 -t2",
        "^Generation ", c.signals);
    const run_result run = run_command({"/bin/bash", "-c", script}, "", dir);
    EXPECT_EQ(run.status, 130);
    const std::string out = mask_timing(read_file(dir + "/out.txt"));
    EXPECT_NE(out.find("\nInterrupted at generation "), std::string::npos)
        << out;
    EXPECT_NE(out.find("\nFinal model: R-square = "), std::string::npos) << out;

    const key_file_result read =
        decode_keyfile(read_file(dir + "/out.key"), nullptr, nullptr);
    ASSERT_TRUE(read.key.has_value()) << read.error;
    EXPECT_EQ(read.key->records.size(), 0u);
    ASSERT_TRUE(read.key->summary.has_value());
    EXPECT_EQ(read.key->summary->end, run_end::interrupted);
    EXPECT_EQ(read.key->summary->model_kind, final_model::extended);
    EXPECT_TRUE(read.key->summary->extended.has_value());
  }
}

// The same double signal keeps a classic run's finished work too.
TEST(InterruptTest, SupervisorsDoubleSignalKeepsTheClassicRun) {
  const temp_folder folder;
  const std::string& dir = folder.path();
  const std::string script = signalled_run(
      std::string(GEPFIT_BIN) + " " + write_big_data(dir) +
          " out.key -e1 -i2000000000 -p200 -t2",
      "^Max iter = ", "kill -INT $pid; sleep 0.1; kill -INT $pid");
  const run_result run = run_command({"/bin/bash", "-c", script}, "", dir);
  EXPECT_EQ(run.status, 130);
  const std::string out = mask_timing(read_file(dir + "/out.txt"));
  EXPECT_NE(out.find("Interrupted. Quit at round 0.\n"), std::string::npos)
      << out;
  const key_file_result read =
      decode_keyfile(read_file(dir + "/out.key"), nullptr, nullptr);
  ASSERT_TRUE(read.key.has_value()) << read.error;
  ASSERT_TRUE(read.key->summary.has_value());
  EXPECT_EQ(read.key->summary->end, run_end::interrupted);
}

}  // namespace
}  // namespace gepfit::testing
