#include "coding/byte_coder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace gepfit {
namespace {

// The same bytes on every machine: the least significant byte first.
TEST(ByteCoderTest, WritesLittleEndianWhateverTheMachine) {
  byte_writer out;
  out.put_u32(0x01020304u);
  out.put_i64(-2);
  out.put_f64(1.0);
  const std::string expected =
      std::string("\x04\x03\x02\x01", 4) +
      std::string("\xfe\xff\xff\xff\xff\xff\xff\xff", 8) +
      std::string("\x00\x00\x00\x00\x00\x00\xf0\x3f", 8);
  EXPECT_EQ(out.bytes(), expected);
}

// Random fields come back bit for bit, NaNs and infinities included.
TEST(ByteCoderTest, ReadsBackWhatItWrote) {
  std::mt19937_64 rng(11);
  for (int round = 0; round < 200; ++round) {
    const std::uint64_t u = rng();
    const auto i = static_cast<std::int32_t>(rng());
    double d = std::bit_cast<double>(rng());
    if (round % 50 == 0) d = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> values(rng() % 5);
    for (double& v : values) v = std::bit_cast<double>(rng());
    const std::string text(rng() % 7, static_cast<char>(rng()));
    byte_writer out;
    out.put_u64(u);
    out.put_i32(i);
    out.put_f64(d);
    out.put_doubles(values);
    out.put_text(text);
    byte_reader in(out.bytes());
    EXPECT_EQ(in.u64(), u);
    EXPECT_EQ(in.i32(), i);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(in.f64()),
              std::bit_cast<std::uint64_t>(d));
    const std::vector<double> back = in.doubles();
    ASSERT_EQ(back.size(), values.size());
    for (std::size_t k = 0; k < back.size(); ++k) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(back[k]),
                std::bit_cast<std::uint64_t>(values[k]));
    }
    EXPECT_EQ(in.text(), text);
    EXPECT_TRUE(in.done());
  }
}

// Short or lying bytes fail the reader with a reason, read nothing past
// the end, allocate nothing for a count the bytes cannot hold, and stay
// failed.
TEST(ByteCoderTest, RefusesBytesThatEndEarlyOrLie) {
  byte_writer out;
  out.put_u64(1000000000000ull);  // a count of doubles, with none after
  const struct {
    const char* name;
    std::string bytes;
    void (*read)(byte_reader&);
  } cases[] = {
      {"a u64 of 7 bytes", std::string(7, '\0'),
       [](byte_reader& in) { in.u64(); }},
      {"a count past the end", out.bytes(),
       [](byte_reader& in) { EXPECT_TRUE(in.doubles().empty()); }},
      {"a count past the bound", std::string(8, '\x02') + std::string(64, 0),
       [](byte_reader& in) { in.doubles(1); }},
      {"a text past the end", std::string("\x05\0\0\0\0\0\0\0ab", 10),
       [](byte_reader& in) { EXPECT_EQ(in.text(), ""); }},
      {"raw bytes past the end", "abc",
       [](byte_reader& in) { EXPECT_TRUE(in.raw(4).empty()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    byte_reader in(c.bytes);
    c.read(in);
    EXPECT_FALSE(in.ok());
    ASSERT_NE(in.why(), nullptr);
    EXPECT_EQ(in.u8(), 0);  // failed for good
    EXPECT_FALSE(in.done());
  }
}

}  // namespace
}  // namespace gepfit
