#ifndef GEPFIT_TESTS_KEYFILE_SUMMARY_SAMPLES_H_
#define GEPFIT_TESTS_KEYFILE_SUMMARY_SAMPLES_H_

// Run summaries of every kind, and the blocks that hold them, for the
// summary's tests.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "keyfile/key_format.h"
#include "keyfile/run_summary.h"

namespace gepfit::testing {

inline run_summary sample() {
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

inline std::string encoded(const run_summary& s) {
  std::string bytes;
  encode_run_summary(s, bytes);
  return bytes;
}

// The model of an extended search over two inputs: constants of every
// kind, and a gene without any.
inline linear_model extended_model() {
  linear_model model;
  model.genes = {
      {"+*a??", {-0.0, 5e-324}}, {"Sb", {}}, {"/?E?", {-1e300, INFINITY}}};
  model.coefficients = {0.1, -2.5, 1e-17, 3.0};
  model.rsquare = 0.97;
  return model;
}

inline run_summary extended_sample() {
  run_summary s = sample();
  s.model_kind = final_model::extended;
  s.model = {};
  s.search = "--search=extended --genes=3";
  s.extended = extended_model();
  return s;
}

// A block of `version` around `body`, with its size and checksum.
inline std::string block(std::uint32_t version, const std::string& body) {
  std::string bytes(k_summary_tag);
  put_u32(bytes, version);
  put_u32(bytes, static_cast<std::uint32_t>(body.size()));
  bytes += body;
  put_u32(bytes, static_cast<std::uint32_t>(
                     crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()),
                           static_cast<uInt>(bytes.size()))));
  return bytes;
}

inline std::string body_of(const std::string& block) {
  return block.substr(16, block.size() - 20);
}

// A damaged block, and the reader's message for it.
struct refused_block {
  const char* name;
  std::string bytes;
  std::string error;
};

// Each block is refused with its message, never read.
inline void expect_refused(const std::vector<refused_block>& cases) {
  for (const refused_block& c : cases) {
    SCOPED_TRACE(c.name);
    const run_summary_result read = decode_run_summary(c.bytes);
    EXPECT_FALSE(read.summary.has_value());
    EXPECT_EQ(read.error, c.error);
  }
}

}  // namespace gepfit::testing

#endif  // GEPFIT_TESTS_KEYFILE_SUMMARY_SAMPLES_H_
