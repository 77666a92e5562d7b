#include "keyfile/run_summary.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>
#include <cmath>
#include <string>

#include "keyfile/key_format.h"
#include "support/bits.h"

namespace gepfit {
namespace {

run_summary sample() {
  run_summary s;
  s.end = run_end::target_reached;
  s.model_kind = final_model::target_pass;
  s.model = {1.0000000000000002, 2.5, 3, "*ab", 0.9999999999999999};
  s.functions1 = "ACDELQRS";
  s.functions2 = "+*-/^";
  s.names = {"y", "x1", "x2", ""};
  s.version = "0.1.0";
  s.parameters = {8888, 26,   10000000000, 10000, 5,   100, 3,
                  0.1,  0.95, 0.5,         0.4,   0.1, 40};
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
  EXPECT_EQ(encoded(r), encoded(s));
}

TEST(RunSummaryTest, DamagedBlockIsNamedNeverMisread) {
  const std::string good = encoded(sample());
  const struct {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"empty", "", "it does not begin with the tag of a run summary"},
      {"other tag", "x" + good.substr(1),
       "it does not begin with the tag of a run summary"},
      {"later version", good.substr(0, 8) + '\x06' + good.substr(9),
       "its version 6 is not one of the versions 1 to 5 this program reads"},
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
      ASSERT_FALSE(read.summary.has_value()) << at << " " << bit;
      ASSERT_FALSE(read.error.empty());
    }
  }
}

// The model of an extended search over two inputs: constants of every
// kind, and a gene without any.
linear_model extended_model() {
  linear_model model;
  model.genes = {
      {"+*a??", {-0.0, 5e-324}}, {"Sb", {}}, {"/?E?", {-1e300, INFINITY}}};
  model.coefficients = {0.1, -2.5, 1e-17, 3.0};
  model.rsquare = 0.97;
  return model;
}

run_summary extended_sample() {
  run_summary s = sample();
  s.model_kind = final_model::extended;
  s.model = {};
  s.search = "--search=extended --genes=3";
  s.extended = extended_model();
  return s;
}

// A block of `version` around `body`, with its size and checksum.
std::string block(std::uint32_t version, const std::string& body) {
  std::string bytes(k_summary_tag);
  put_u32(bytes, version);
  put_u32(bytes, static_cast<std::uint32_t>(body.size()));
  bytes += body;
  put_u32(bytes, static_cast<std::uint32_t>(
                     crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()),
                           static_cast<uInt>(bytes.size()))));
  return bytes;
}

std::string body_of(const std::string& block) {
  return block.substr(16, block.size() - 20);
}

using testing::bits;

// The body of the summary's version 1 fields alone.
std::string classic_body(run_summary s) {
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
    EXPECT_EQ(bytes.substr(8, 4),
              std::string(1, char(c.version)) + std::string(3, '\0'));
    // Version 2 extends the body of version 1; the kind of model aside,
    // that part is the same.
    const std::string body = body_of(bytes);
    const std::string classic = classic_body(c.summary);
    EXPECT_EQ(body.substr(8, classic.size() - 8), classic.substr(8));
    const run_summary_result read = decode_run_summary(bytes);
    ASSERT_TRUE(read.summary.has_value()) << read.error;
    EXPECT_EQ(read.summary->search, c.summary.search);
    EXPECT_EQ(encoded(*read.summary), bytes);
  }
}

TEST(RunSummaryTest, ATimeLimitIsAnEndOfVersionThreeOnly) {
  // Written as version 3, and only then; the same body as version 2 reads
  // as any other end there, and neither an older version nor a later end
  // is taken.
  run_summary timed = extended_sample();
  timed.end = run_end::time_limit;
  const std::string bytes = encoded(timed);
  EXPECT_EQ(bytes.substr(8, 4), std::string("\3\0\0\0", 4));
  const run_summary_result read = decode_run_summary(bytes);
  ASSERT_TRUE(read.summary.has_value()) << read.error;
  EXPECT_EQ(read.summary->end, run_end::time_limit);
  EXPECT_EQ(encoded(*read.summary), bytes);

  const std::string body = body_of(bytes);
  std::string later_end = body;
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
  EXPECT_EQ(encoded(stagnated).substr(8, 4), std::string("\2\0\0\0", 4));
}

// A law found as one of a function of the target says which, in version
// 4 alone; the rest of its body is version 2's or 3's.
TEST(RunSummaryTest, AFunctionOfTheTargetIsVersionFour) {
  target_function per_power(target_transform::per_power);
  per_power.powers = {1, -3};
  const target_function functions[] = {
      per_power, target_transform::inverse, target_transform::square,
      target_transform::inverse_square, target_transform::logarithm};
  for (const target_function& f : functions) {
    SCOPED_TRACE(static_cast<int>(f.kind));
    for (const run_end end : {run_end::stagnated, run_end::time_limit}) {
      run_summary found = extended_sample();
      found.end = end;
      found.found_as = f;
      const std::string bytes = encoded(found);
      EXPECT_EQ(bytes.substr(8, 4), std::string("\4\0\0\0", 4));
      const run_summary_result read = decode_run_summary(bytes);
      ASSERT_TRUE(read.summary.has_value()) << read.error;
      ASSERT_TRUE(read.summary->found_as.has_value());
      EXPECT_EQ(*read.summary->found_as, f);
      EXPECT_EQ(read.summary->end, end);
      EXPECT_EQ(encoded(*read.summary), bytes);
      // Without it, the same summary is of the version before.
      found.found_as.reset();
      const std::string before = encoded(found);
      EXPECT_NE(before.substr(8, 1), "\4");
      EXPECT_EQ(body_of(bytes).substr(0, body_of(before).size()),
                body_of(before));
    }
  }
}

TEST(RunSummaryTest, AnUnknownFunctionOfTheTargetIsRefused) {
  run_summary found = extended_sample();
  found.found_as = target_function(target_transform::logarithm);
  const std::string body = body_of(encoded(found));
  const std::size_t at = body.size() - 8;  // its kind, then its count
  const auto with = [&](std::string field) {
    return block(4, body.substr(0, at) + field);
  };
  const std::string unknown =
      "it names a function of the target that no extended search tries";
  run_summary searched = sample();
  searched.search = "--search=classic";
  const struct {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"a kind past the last", with(std::string("\5\0\0\0\0\0\0\0", 8)),
       unknown},
      {"a negative kind", with(std::string("\xff\xff\xff\xff\0\0\0\0", 8)),
       unknown},
      {"powers of another kind",
       with(std::string("\4\0\0\0\1\0\0\0\1\0\0\0", 12)), unknown},
      {"a product without powers", with(std::string(8, '\0')), unknown},
      {"a power past 3", with(std::string("\0\0\0\0\1\0\0\0\4\0\0\0", 12)),
       unknown},
      {"without an extended model",
       block(4,
             body_of(encoded(searched)) + std::string("\4\0\0\0\0\0\0\0", 8)),
       unknown},
      {"more powers than bytes",
       with(std::string("\0\0\0\0\2\0\0\0\1\0\0\0", 12)),
       "its content does not have the layout of version 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const run_summary_result read = decode_run_summary(c.bytes);
    EXPECT_FALSE(read.summary.has_value());
    EXPECT_EQ(read.error, c.error);
  }
}

// Rows left out of the search make version 5, with or without a function
// of the target; a score no run writes is refused.
TEST(RunSummaryTest, RowsLeftOutAreVersionFive) {
  for (const bool function : {false, true}) {
    SCOPED_TRACE(function);
    run_summary chosen = extended_sample();
    chosen.end = run_end::time_limit;
    if (function) chosen.found_as = target_function(target_transform::inverse);
    chosen.validation_rows = 12;
    chosen.validation_rsquare = 0.8125000000000001;
    const std::string bytes = encoded(chosen);
    EXPECT_EQ(bytes.substr(8, 4), std::string("\5\0\0\0", 4));
    const run_summary_result read = decode_run_summary(bytes);
    ASSERT_TRUE(read.summary.has_value()) << read.error;
    EXPECT_EQ(read.summary->validation_rows, 12);
    EXPECT_EQ(bits(read.summary->validation_rsquare),
              bits(chosen.validation_rsquare));
    EXPECT_EQ(read.summary->found_as, chosen.found_as);
    EXPECT_EQ(encoded(*read.summary), bytes);
  }
  const std::string body = body_of(encoded([] {
    run_summary chosen = extended_sample();
    chosen.validation_rows = 12;
    chosen.validation_rsquare = 0.5;
    return chosen;
  }()));
  const std::string before = body.substr(0, body.size() - 16);
  const auto with = [&](std::int32_t flag, std::int32_t rows, double r2) {
    std::string tail;
    put_u32(tail, static_cast<std::uint32_t>(flag));
    put_u32(tail, static_cast<std::uint32_t>(rows));
    put_u64(tail, std::bit_cast<std::uint64_t>(r2));
    return block(5, before + tail);
  };
  const std::string refused =
      "it holds a score on rows left out of the search that no extended run "
      "writes";
  const struct {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"no rows", with(0, 0, 0.5), refused},
      {"a NaN score", with(0, 12, NAN), refused},
      {"a flag of 2", with(2, 12, 0.5), refused},
      {"cut short", block(5, before), "its content does not have the layout "
                                      "of version 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const run_summary_result read = decode_run_summary(c.bytes);
    EXPECT_FALSE(read.summary.has_value());
    EXPECT_EQ(read.error, c.error);
  }
}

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
  const std::size_t model_at =
      classic_size + 4 + extended_sample().search.size();
  const auto with_model = [](const linear_model& model) {
    run_summary s = extended_sample();
    s.extended = model;
    return encoded(s);
  };
  linear_model short_of_coefficients = extended_model();
  short_of_coefficients.coefficients.pop_back();
  linear_model missing_constant = extended_model();
  missing_constant.genes[2].constants.pop_back();
  linear_model extra_constant = extended_model();
  extra_constant.genes[1].constants.push_back(1.0);
  const std::string layout =
      "its content does not have the layout of version 2";
  const struct {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const run_summary_result read = decode_run_summary(c.bytes);
    EXPECT_FALSE(read.summary.has_value());
    EXPECT_EQ(read.error, c.error);
  }
}

}  // namespace
}  // namespace gepfit
