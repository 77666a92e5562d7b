// Rank 0's output relay: the program's writes never wait for the reader.
#include "mpi/output_relay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace gepfit {
namespace {

TEST(OutputRelayTest, WritesNeverWaitForTheReaderWhoGetsEverythingInOrder) {
  int terminal[2];  // a reader that is not reading yet, as a signalled mpirun
  ASSERT_EQ(::pipe(terminal), 0);
  const int fd = ::dup(terminal[1]);
  ::close(terminal[1]);
  std::string sent;
  for (int line = 0; sent.size() < (1 << 20); ++line) {
    sent += "line " + std::to_string(line) + "\n";
  }
  output_relay relay(fd);
  // A megabyte, far more than a pipe holds: without the relay this blocks.
  for (size_t done = 0; done < sent.size();) {
    const ssize_t n = ::write(fd, sent.data() + done, sent.size() - done);
    ASSERT_GT(n, 0);
    done += static_cast<size_t>(n);
  }
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(terminal[0], buffer, sizeof buffer)) > 0) {
      received.append(buffer, static_cast<size_t>(n));
    }
  });
  EXPECT_TRUE(relay.finish(-1));
  ::close(fd);  // the last write end: the reader sees the end
  reader.join();
  ::close(terminal[0]);
  EXPECT_EQ(received, sent);
}

}  // namespace
}  // namespace gepfit
