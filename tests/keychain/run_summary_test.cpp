/*
 * Checks that encode_run_summary and decode_run_summary carry every field of a run summary through
 * unchanged, and that a damaged block never decodes. One sample summary feeds both tests. The
 * second test first compares exact error strings for faults in the whole block. It then flips each
 * bit of a good block in turn, and every result must hold no summary and a non-empty error.
 */
#include "keychain/run_summary.h"

#include <gtest/gtest.h>

#include <string>

namespace gepfit {
namespace {

run_summary sample() {
  run_summary s;
  s.end = run_end::target_reached;
  s.model_kind = final_model::target_pass;
  // 1.0000000000000002 and 0.9999999999999999 are one step above and below 1.0, so the doubles
  // must come back bit for bit and not be rounded.
  s.model = {1.0000000000000002, 2.5, 3, "*ab", 0.9999999999999999};
  s.functions1 = "ACDELQRS";
  s.functions2 = "+*-/^";
  s.names = {"y", "x1", "x2", ""};
  s.version = "0.1.0";
  // The fields are matched by position: the checks below tie seed to the first value, max_iter to
  // the third, inversion to the eighth and nrows to the last; 10000000000 is larger than any
  // 32-bit integer.
  s.parameters = {8888, 26,   10000000000, 10000, 5,   100,
                  3,    0.1, 0.95,        0.5,   0.4, 0.1, 40};
  return s;
}

std::string encoded(const run_summary& s) {
  std::string bytes;
  encode_run_summary(s, bytes);
  return bytes;
}

TEST(RunSummaryTest, ReadsBackWhatWasWritten) {
  const run_summary s = sample();
  const run_summary_result read = decode_run_summary(encoded(s));
  ASSERT_TRUE(read.summary.has_value()) << read.error;
  const run_summary& r = *read.summary;
  EXPECT_EQ(r.end, s.end);
  EXPECT_EQ(r.model_kind, s.model_kind);
  EXPECT_EQ(r.model.intercept, s.model.intercept);
  EXPECT_EQ(r.model.slope, s.model.slope);
  EXPECT_EQ(r.model.gene, s.model.gene);
  EXPECT_EQ(r.model.length, 3);
  EXPECT_EQ(r.model.rsquare, s.model.rsquare);
  EXPECT_EQ(r.functions1, s.functions1);
  EXPECT_EQ(r.functions2, s.functions2);
  EXPECT_EQ(r.names, s.names);
  EXPECT_EQ(r.version, s.version);
  EXPECT_EQ(r.parameters.max_iter, 10000000000);
  EXPECT_EQ(r.parameters.seed, 8888);
  EXPECT_EQ(r.parameters.inversion, 0.1);
  EXPECT_EQ(r.parameters.nrows, 40);
  // Encoding the decoded summary must give the same bytes, which covers the fields the checks
  // above leave out.
  EXPECT_EQ(encoded(r), encoded(s));
}

TEST(RunSummaryTest, DamagedBlockIsNamedNeverMisread) {
  const std::string good = encoded(sample());
  // The cases fix the layout the reader expects: byte 8 holds the version, and the announced
  // content is the block size less 20. Dropping the last byte leaves size - 21 bytes of content,
  // and adding one gives size - 19.
  const struct {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"empty", "", "it does not begin with the tag of a run summary"},
      {"other tag", "x" + good.substr(1),
       "it does not begin with the tag of a run summary"},
      {"later version",
       good.substr(0, 8) + '\x02' + good.substr(9),
       "its version 2 is not the version 1 this program reads"},
      {"cut", good.substr(0, good.size() - 1),
       "it announces " + std::to_string(good.size() - 20) +
           " bytes of content but holds " + std::to_string(good.size() - 21)},
      {"byte added", good + '\0',
       "it announces " + std::to_string(good.size() - 20) +
           " bytes of content but holds " + std::to_string(good.size() - 19)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const run_summary_result read = decode_run_summary(c.bytes);
    EXPECT_FALSE(read.summary.has_value());
    EXPECT_EQ(read.error, c.error);
  }
  // Any flipped bit, wherever it is, is caught.
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string bytes = good;
      bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
      const run_summary_result read = decode_run_summary(bytes);
      // ASSERT stops at the first bit that decodes, so a failure names one position and not
      // thousands.
      ASSERT_FALSE(read.summary.has_value()) << at << " " << bit;
      ASSERT_FALSE(read.error.empty());
    }
  }
}

}  // namespace
}  // namespace gepfit
