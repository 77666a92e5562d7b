// The memory check before the first pass counts what a run really holds:
// a large run's peak resident size stays within 1.5 times the estimate.
#include <gtest/gtest.h>

#include <string>

#include "classic/run_memory.h"
#include "support/run_binary.h"

namespace gepfit::testing {
namespace {

std::string rows_of(int nrows, int ninputs) {
  std::string text;
  for (int i = 0; i < nrows; ++i) {
    text += std::to_string(i % 89);
    for (int k = 1; k <= ninputs; ++k) {
      text += " " + std::to_string((i * k) % 97 + 0.5);
    }
    text += "\n";
  }
  return text;
}

TEST(MemoryEstimateTest, PeakStaysWithinTheEstimate) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer's shadow memory is not the run's";
#endif
  const struct {
    const char* name;
    int nrows, ninputs, popsize, npass;
  } cases[] = {
      {"population", 200, 3, 400000, 1},
      {"data", 300000, 8, 20, 3},
  };
  const temp_folder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir / "data", rows_of(c.nrows, c.ninputs));
    const run_result run = run_gepfit(
        {"data", "-e1", "-i2", "-t2", "-n" + std::to_string(c.nrows),
         "-p" + std::to_string(c.popsize), "-b" + std::to_string(c.npass)},
        "", dir.path());
    ASSERT_EQ(run.status, 0) << run.out;
    run_size size;
    size.popsize = c.popsize;
    size.head_length = 5;
    size.nrows = c.nrows;
    size.nvars = c.ninputs + c.npass;
    size.threads = 2;
    const double estimate = run_memory_bytes(size);
    EXPECT_LE(run.peak_bytes, 1.5 * estimate);
    // Not so far above that feasible runs would be refused.
    EXPECT_LE(estimate, 2.0 * run.peak_bytes);
  }
}

}  // namespace
}  // namespace gepfit::testing
