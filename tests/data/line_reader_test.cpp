/*
 * Feeds line_reader from a stdio stream built with fopencookie over an in-memory text that may end
 * in a read error, checking that a carriage return before a newline or at the very end becomes a
 * line end, that a NUL cuts off the rest of its line, and that failed() tells a read error apart
 * from the end of input.
 */
#include "data/line_reader.h"

#include <gtest/gtest.h>
#include <stdio.h>  // fopencookie

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace gepfit {
namespace {

// A stream that gives `text` and then, when `fails`, a read error.
struct failing_source {
  std::string text;
  bool fails;
  std::size_t at = 0;
};

// Hands out the text in pieces no larger than stdio asks for; at its end it returns 0 for end of
// file, or -1 with errno set to EIO so that stdio reports an error.
ssize_t read_source(void* cookie, char* buffer, std::size_t size) {
  auto* source = static_cast<failing_source*>(cookie);
  if (source->at == source->text.size()) {
    if (!source->fails) return 0;
    errno = EIO;
    return -1;
  }
  const std::size_t n = std::min(size, source->text.size() - source->at);
  std::memcpy(buffer, source->text.data() + source->at, n);
  source->at += n;
  return static_cast<ssize_t>(n);
}

struct read_lines {
  std::vector<std::string> lines;
  bool failed;
};

read_lines read_all(const std::string& text, bool fails) {
  failing_source source{text, fails};
  std::FILE* stream =
      fopencookie(&source, "r", {read_source, nullptr, nullptr, nullptr});
  read_lines result;
  {
    line_reader reader(stream);
    for (std::string line; reader.next(line);) result.lines.push_back(line);
    result.failed = reader.failed();
  }
  std::fclose(stream);
  return result;
}

TEST(LineReaderTest, ReadsLinesAndTellsAnErrorFromTheEnd) {
  const struct {
    const char* name;
    std::string text;
    bool fails;
    std::vector<std::string> lines;
  } cases[] = {
      {"newlines", "1 2\n3 4\n", false, {"1 2\n", "3 4\n"}},
      {"carriage returns", "1 2\r\n3 4\r", false, {"1 2\n", "3 4"}},
      {"lone carriage return", "\r", false, {""}},
      {"inner carriage return kept", "1\r2\n", false, {"1\r2\n"}},
      {"cut at NUL", std::string("1 2\0 3\n4\n", 9), false, {"1 2", "4\n"}},
      {"error after a line", "1 2\n3 4\n", true, {"1 2\n", "3 4\n"}},
      {"error at once", "", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const read_lines read = read_all(c.text, c.fails);
    EXPECT_EQ(read.lines, c.lines);
    EXPECT_EQ(read.failed, c.fails);
  }
}

}  // namespace
}  // namespace gepfit
