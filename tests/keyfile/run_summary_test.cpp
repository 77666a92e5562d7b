/*
 * Tests the run summary's encoder and decoder against each other. A summary from sample() or
 * extended_sample() is encoded, decoded with decode_run_summary and compared field by field, and
 * then byte by byte after a second encoding. Damaged or handmade blocks are built with block(),
 * which writes a fresh checksum, so they get past the CRC and reach the decoder's later checks.
 * Each must come back with no summary and an exact message. The tests rely on a block made of an
 * 8-byte tag, a 4-byte version, a 4-byte body size, the body and a 4-byte CRC-32, and on the
 * version rising only when the run sets a field that needs it.
 */
#include "keyfile/run_summary.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>
#include <cmath>
#include <string>

#include "keyfile/key_format.h"
#include "keyfile/summary_samples.h"
#include "support/bits.h"

namespace gepfit {
namespace {

using testing::block;
using testing::body_of;
using testing::encoded;
using testing::extended_model;
using testing::extended_sample;
using testing::sample;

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
  // 3 is the value sample() gives this field, so the model's small integer field survives the
  // round trip.
  EXPECT_EQ(r.model.length, 3);
  EXPECT_EQ(r.model.rsquare, s.model.rsquare);
  EXPECT_EQ(r.functions1, s.functions1);
  EXPECT_EQ(r.functions2, s.functions2);
  EXPECT_EQ(r.names, s.names);
  EXPECT_EQ(r.version, s.version);
  // 10000000000 is above 2^32 = 4294967296, so this checks that the iteration limit is not cut to
  // 32 bits on its way through the encoding.
  EXPECT_EQ(r.parameters.max_iter, 10000000000);
  EXPECT_EQ(r.parameters.seed, 8888);
  EXPECT_EQ(r.parameters.inversion, 0.1);
  EXPECT_EQ(r.parameters.nrows, 40);
  // Encoding what was read must give the very same bytes, so no field is dropped, rounded or
  // normalised by a round trip.
  EXPECT_EQ(encoded(r), encoded(s));
}

TEST(RunSummaryTest, DamagedBlockIsNamedNeverMisread) {
  const std::string good = encoded(sample());
  // The messages show the order of the checks. "later version" leaves the checksum stale, yet the
  // version message is the one given, so the version is checked before the CRC. The content count
  // is the block size less the 20 bytes of tag, version, size and checksum: for a 120-byte block,
  // 100 bytes are announced, and 99 are held when cut or 101 with a byte added.
  testing::expect_refused({
      {"empty", "", "it does not begin with the tag of a run summary"},
      {"other tag", "x" + good.substr(1),
       "it does not begin with the tag of a run summary"},
      {"later version", good.substr(0, 8) + '\x07' + good.substr(9),
       "its version 7 is not one of the versions 1 to 6 this program reads"},
      {"cut", good.substr(0, good.size() - 1),
       "it announces " + std::to_string(good.size() - 20) +
           " bytes of content but holds " + std::to_string(good.size() - 21)},
      {"byte added", good + '\0',
       "it announces " + std::to_string(good.size() - 20) +
           " bytes of content but holds " + std::to_string(good.size() - 19)},
  });
  // Any flipped bit, wherever it is, is caught.
  for (std::size_t at = 0; at < good.size(); ++at) {
    // Every bit of the block is flipped in turn, eight per byte. The CRC-32 in the last four bytes
    // covers every byte before it, so a flip must be refused even when it leaves a version or size
    // that looks valid.
    for (int bit = 0; bit < 8; ++bit) {
      std::string bytes = good;
      bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
      const run_summary_result read = decode_run_summary(bytes);
      ASSERT_FALSE(read.summary.has_value()) << at << " " << bit;
      // A refusal must also say why; an empty error would fail here.
      ASSERT_FALSE(read.error.empty());
    }
  }
}

using testing::bits;

// The body of the summary's version 1 fields alone.
std::string classic_body(run_summary s) {
  // Clearing the kind of model, the search options and the extended model leaves only what a
  // version 1 summary holds. body_of then strips the 16-byte header and the 4-byte checksum.
  s.model_kind = final_model::none;
  s.search.clear();
  s.extended.reset();
  return body_of(encoded(s));
}

TEST(RunSummaryTest, VersionTwoOnlyWhenTheRunNeedsIt) {
  run_summary searched = sample();
  searched.search = "--search=classic";
  const struct {
    const char* name;
    run_summary summary;
    std::uint32_t version;
  } cases[] = {
      {"classic", sample(), 1},
      {"search options", searched, 2},
      {"extended model", extended_sample(), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = encoded(c.summary);
    // Bytes 8 to 11 hold the version as a little-endian 32-bit number, so version 2 must appear as
    // "\2\0\0\0".
    EXPECT_EQ(bytes.substr(8, 4),
              std::string(1, char(c.version)) + std::string(3, '\0'));
    // Version 2 extends the body of version 1; the kind of model aside,
    // that part is the same.
    const std::string body = body_of(bytes);
    const std::string classic = classic_body(c.summary);
    // The first 8 bytes are skipped because the body opens with the end of the run (byte 0, as the
    // next test shows) and the kind of model, which classic_body changed.
    EXPECT_EQ(body.substr(8, classic.size() - 8), classic.substr(8));
    const run_summary_result read = decode_run_summary(bytes);
    ASSERT_TRUE(read.summary.has_value()) << read.error;
    EXPECT_EQ(read.summary->search, c.summary.search);
    // Re-encoding what was read must give the same bytes and so the same version.
    EXPECT_EQ(encoded(*read.summary), bytes);
  }
}

TEST(RunSummaryTest, ATimeLimitIsAnEndOfVersionThreeOnly) {
  // Written as version 3, and only then; the same body as version 2 reads
  // as any other end there, and neither an older version nor a later end
  // is taken.
  run_summary timed = extended_sample();
  // An extended run that ends on its time limit; the header must then say version 3.
  timed.end = run_end::time_limit;
  const std::string bytes = encoded(timed);
  EXPECT_EQ(bytes.substr(8, 4), std::string("\3\0\0\0", 4));
  const run_summary_result read = decode_run_summary(bytes);
  ASSERT_TRUE(read.summary.has_value()) << read.error;
  EXPECT_EQ(read.summary->end, run_end::time_limit);
  EXPECT_EQ(encoded(*read.summary), bytes);

  const std::string body = body_of(bytes);
  std::string later_end = body;
  // body[0] holds the end of the run, and one past time_limit is a value that no version 3 writer
  // produces.
  later_end[0] = static_cast<char>(static_cast<int>(run_end::time_limit) + 1);
  const struct {
    const char* name;
    std::string bytes;
    bool read;
  } cases[] = {
      {"version 3", block(3, body), true},
      {"version 2", block(2, body), false},
      {"an end after it", block(3, later_end), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const run_summary_result r = decode_run_summary(c.bytes);
    EXPECT_EQ(r.summary.has_value(), c.read) << r.error;
    if (!c.read) {
      EXPECT_EQ(r.error, "it names an unknown end of the run or kind of model");
    }
  }
  // Any other end of an extended run keeps version 2.
  run_summary stagnated = timed;
  stagnated.end = run_end::stagnated;
  // A stagnated end on an extended run stays at version 2; compare
  // StagnatedIsAnEndOfVersionTwoOnly, where a stagnated end in version 1 is refused.
  EXPECT_EQ(encoded(stagnated).substr(8, 4), std::string("\2\0\0\0", 4));
}

// A law found as one of a function of the target says which, in version
// 4 alone; the rest of its body is version 2's or 3's.
TEST(RunSummaryTest, ExtendedModelReadsBackBitForBit) {
  const run_summary_result read =
      decode_run_summary(encoded(extended_sample()));
  ASSERT_TRUE(read.summary.has_value()) << read.error;
  ASSERT_TRUE(read.summary->extended.has_value());
  EXPECT_EQ(read.summary->model_kind, final_model::extended);
  const linear_model& got = *read.summary->extended;
  const linear_model expected = extended_model();
  ASSERT_EQ(got.genes.size(), expected.genes.size());
  for (std::size_t i = 0; i < got.genes.size(); ++i) {
    EXPECT_EQ(got.genes[i].symbols, expected.genes[i].symbols);
    ASSERT_EQ(got.genes[i].constants.size(),
              expected.genes[i].constants.size());
    for (std::size_t j = 0; j < got.genes[i].constants.size(); ++j) {
      // Bit patterns are compared rather than values, so -0.0 is told from 0.0 and the subnormal
      // 5e-324 and the infinity must come back exactly; EXPECT_EQ on doubles would take -0.0 and
      // 0.0 as equal.
      EXPECT_EQ(bits(got.genes[i].constants[j]),
                bits(expected.genes[i].constants[j]));
    }
  }
  ASSERT_EQ(got.coefficients.size(), expected.coefficients.size());
  for (std::size_t j = 0; j < got.coefficients.size(); ++j) {
    EXPECT_EQ(bits(got.coefficients[j]), bits(expected.coefficients[j]));
  }
  EXPECT_EQ(got.rsquare, expected.rsquare);
}

TEST(RunSummaryTest, MalformedExtendedModelIsRefused) {
  const std::string body = body_of(encoded(extended_sample()));
  // Where the model begins: after the body of version 1 and the search.
  const std::size_t classic_size = classic_body(extended_sample()).size();
  // The model starts after the version 1 body, the 4-byte length of the search text and that
  // text's 27 characters, "--search=extended --genes=3".
  const std::size_t model_at =
      classic_size + 4 + extended_sample().search.size();
  // with_model encodes a model that the encoder accepts but the decoder must refuse. block()
  // recomputes the checksum, so the model checks fire rather than the CRC.
  const auto with_model = [](const linear_model& model) {
    run_summary s = extended_sample();
    s.extended = model;
    return encoded(s);
  };
  linear_model short_of_coefficients = extended_model();
  // Three genes need four coefficients, one more than the genes. Dropping one gives "3
  // coefficients for 3 genes".
  short_of_coefficients.coefficients.pop_back();
  linear_model missing_constant = extended_model();
  // Messages count genes from 1. genes[2] is "/?E?", whose two '?' need two values, so dropping
  // one gives "gene 3 holds 2 constants but comes with 1 value".
  missing_constant.genes[2].constants.pop_back();
  linear_model extra_constant = extended_model();
  // genes[1] is "Sb" and has no '?', so a single added value is one too many for gene 2.
  extra_constant.genes[1].constants.push_back(1.0);
  const std::string layout =
      "its content does not have the layout of version 2";
  // The raw cases overwrite the 4-byte gene count at model_at. "\xff\xff\xff\xff" reads as -1 and
  // "\x00\x00\x01\x00" as 65536 genes, far more than the body can hold. Both, like a byte too many
  // or too few, get the layout message. The last case keeps only the version 1 part of the body
  // but still names the extended kind, which version 1 cannot hold.
  testing::expect_refused({
      {"a coefficient short", with_model(short_of_coefficients),
       "its extended model has 3 coefficients for 3 genes"},
      {"a constant without its value", with_model(missing_constant),
       "its extended model's gene 3 holds 2 constants but comes with 1 value"},
      {"a value without its constant", with_model(extra_constant),
       "its extended model's gene 2 holds 0 constants but comes with 1 value"},
      {"negative gene count",
       block(2, body.substr(0, model_at) + std::string("\xff\xff\xff\xff") +
                    body.substr(model_at + 4)),
       layout},
      {"more genes than bytes",
       block(2, body.substr(0, model_at) + std::string("\x00\x00\x01\x00") +
                    body.substr(model_at + 4)),
       layout},
      {"a byte after the model", block(2, body + '\0'), layout},
      {"the model cut short", block(2, body.substr(0, body.size() - 1)),
       layout},
      {"an extended model in version 1", block(1, body.substr(0, classic_size)),
       "it names an unknown end of the run or kind of model"},
  });
}

}  // namespace
}  // namespace gepfit
