// The run summary's later versions: a function of the target (version 4),
// rows left out of the search (version 5) and the columns' units (6).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "keyfile/key_format.h"
#include "keyfile/run_summary.h"
#include "keyfile/summary_samples.h"
#include "support/bits.h"

namespace gepfit {
namespace {

using testing::bits;
using testing::block;
using testing::body_of;
using testing::encoded;
using testing::extended_sample;
using testing::sample;

TEST(RunSummaryTest, AFunctionOfTheTargetIsVersionFour) {
  // powers {1, -3} make a product of powers that includes a negative power; it is tried alongside
  // the four functions that take no powers.
  target_function per_power(target_transform::per_power);
  per_power.powers = {1, -3};
  const target_function functions[] = {
      per_power, target_transform::inverse, target_transform::square,
      target_transform::inverse_square, target_transform::logarithm};
  for (const target_function& f : functions) {
    SCOPED_TRACE(static_cast<int>(f.kind));
    // Without a function of the target, a stagnated end writes version 2 and a timed end version
    // 3; with one, both must become version 4.
    for (const run_end end : {run_end::stagnated, run_end::time_limit}) {
      run_summary found = extended_sample();
      found.end = end;
      found.found_as = f;
      const std::string bytes = encoded(found);
      // Each function of the target, under either end, must raise the header to version 4.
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
      // With found_as dropped, the summary falls back to version 2 or 3. The version 4 body begins
      // with that whole shorter body, so the function of the target sits after everything the
      // earlier versions write.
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
  // A logarithm takes no powers, so its field is exactly the last 8 bytes: a 4-byte kind and a
  // 4-byte count of 0. Cutting there lets each case supply its own field.
  const std::size_t at = body.size() - 8;  // its kind, then its count
  const auto with = [&](std::string field) {
    return block(4, body.substr(0, at) + field);
  };
  const std::string unknown =
      "it names a function of the target that no extended search tries";
  run_summary searched = sample();
  searched.search = "--search=classic";
  // In these cases kind 0 takes powers: it is refused with none and with a power of 4. Kind 5 is
  // past the last, "\xff\xff\xff\xff" reads as -1, and kind 4 may not carry a power. A valid field
  // after a classic summary is refused too, since only an extended search tries functions of the
  // target. A count of 2 with one power behind it is a layout error instead.
  testing::expect_refused({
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
  });
}

// Rows left out of the search make version 5, with or without a function
// of the target; a score no run writes is refused.
TEST(RunSummaryTest, RowsLeftOutAreVersionFive) {
  // Rows left out must give version 5 whether or not a function of the target is present, so
  // version 5 outranks version 4.
  for (const bool function : {false, true}) {
    SCOPED_TRACE(function);
    run_summary chosen = extended_sample();
    chosen.end = run_end::time_limit;
    if (function) chosen.found_as = target_function(target_transform::inverse);
    chosen.validation_rows = 12;
    // The score is compared bit for bit, so all 64 bits of this long decimal must survive.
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
  // The body ends in 16 bytes, which `with` replaces: a 4-byte flag, a 4-byte row count and the
  // 8-byte score. block() then gives the result a fresh checksum.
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
  // The valid write had 12 rows and a score of 0.5. Zero rows, a NaN score and a flag of 2 are
  // each refused as a score no run writes. Dropping the 16 bytes altogether is a layout error.
  testing::expect_refused({
      {"no rows", with(0, 0, 0.5), refused},
      {"a NaN score", with(0, 12, NAN), refused},
      {"a flag of 2", with(2, 12, 0.5), refused},
      {"cut short", block(5, before), "its content does not have the layout "
                                      "of version 5"},
  });
}

// Units make version 6 for a model of any kind, rows left out or not;
// units that are not one per name are refused.
TEST(RunSummaryTest, UnitsAreVersionSix) {
  const std::vector<std::string> units{"N", "C", "m", "1"};
  for (const int rows : {0, 12}) {
    for (const bool extended : {false, true}) {
      SCOPED_TRACE(std::to_string(rows) + (extended ? " extended" : ""));
      // Rows left out are written only with an extended model, so the classic sample is tried with
      // 0 rows alone.
      if (rows > 0 && !extended) continue;
      run_summary s = extended ? extended_sample() : sample();
      s.units = units;
      s.validation_rows = rows;
      // With no rows left out, the score stays at 0.0.
      s.validation_rsquare = rows > 0 ? 0.75 : 0.0;
      if (extended) s.found_as = target_function(target_transform::square);
      const std::string bytes = encoded(s);
      EXPECT_EQ(bytes.substr(8, 4), std::string("\6\0\0\0", 4));
      const run_summary_result read = decode_run_summary(bytes);
      ASSERT_TRUE(read.summary.has_value()) << read.error;
      EXPECT_EQ(read.summary->units, units);
      EXPECT_EQ(read.summary->validation_rows, rows);
      EXPECT_EQ(read.summary->found_as, s.found_as);
      EXPECT_EQ(encoded(*read.summary), bytes);
    }
  }
  run_summary s = extended_sample();
  s.units = units;
  const std::string body = body_of(encoded(s));
  // The units' count and texts close the body: 4 + 4 * (4 + 1) bytes.
  const std::string before = body.substr(0, body.size() - 24);
  // with_units writes a count and then each unit as a 4-byte length and its text, the same shape
  // as the 24 bytes it replaces.
  const auto with_units = [&](const std::vector<std::string>& given) {
    std::string tail;
    put_u32(tail, static_cast<std::uint32_t>(given.size()));
    for (const std::string& u : given) {
      put_u32(tail, static_cast<std::uint32_t>(u.size()));
      tail += u;
    }
    return block(6, before + tail);
  };
  const std::string refused = "it holds units that are not one for each name";
  // The four names need four units. Three units or none are refused, and a count of 4 with nothing
  // after it is cut short.
  testing::expect_refused({
      {"fewer units than names", with_units({"N", "C", "m"}), refused},
      {"no unit", with_units({}), refused},
      {"cut short", block(6, before + std::string("\4\0\0\0", 4)),
       "its content does not have the layout of version 6"},
  });
}

}  // namespace
}  // namespace gepfit
