// SPDX-License-Identifier: MIT
#include "platform/posix/standard_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/result_codes.h"
#include "files/address_list.h"
#include "platform/posix/ending_signals.h"

namespace vt {
namespace {

// Everything a reader gives until it ends, and its result then.
struct Reading {
  std::string bytes;
  int result = 0;
};

Reading readAll(ListBytes& bytes) {
  Reading reading;
  char buffer[64];
  for (std::size_t got; (got = bytes.read(buffer, sizeof buffer)) > 0;)
    reading.bytes.append(buffer, got);
  reading.result = bytes.result();
  return reading;
}

struct Pipe {
  Pipe() { EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0); }
  ~Pipe() {
    for (int end : ends)
      if (end >= 0) close(end);
  }
  void closeWriter() {
    close(ends[1]);
    ends[1] = -1;
  }
  int ends[2] = {-1, -1};
};

TEST(StandardInput, AListComesThroughAPipeAsItIsWritten) {
  Pipe pipe;
  std::unique_ptr<ListBytes> bytes = descriptorListBytes(pipe.ends[0]);
  ASSERT_EQ(write(pipe.ends[1],
                  "\xEF\xBB\xBF"
                  "a\nb\n",
                  7),
            7);
  AddressList list(*bytes, ListFormat::Text, std::nullopt);
  LabelLines label;
  // The first record is whole once the blank line after it has come.
  ASSERT_EQ(write(pipe.ends[1], "\nc\n", 3), 3);
  ASSERT_TRUE(list.nextLabel(label));
  EXPECT_EQ(label, (LabelLines{"a", "b", "", "", ""}));
  pipe.closeWriter();
  ASSERT_TRUE(list.nextLabel(label));
  EXPECT_EQ(label, (LabelLines{"c", "", "", "", ""}));
  EXPECT_FALSE(list.nextLabel(label));
  EXPECT_FALSE(list.problem());
}

// A pseudo-terminal line whose other end has gone, as a terminal that hung up mid-list.
int hungUpLine(const std::string& typed) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  const int line = open(ptsname(master), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) return -1;
  close(master);
  return line;
}

TEST(StandardInput, AFailedReadIsAResultCodeNotTheEnd) {
  struct Case {
    const char* name;
    int fd;
    int result;
  } const cases[] = {
      {"a directory", open("/", O_RDONLY | O_CLOEXEC), Result::AccessDenied},
      {"a line that hung up", hungUpLine("Ada\n"), Result::ReadFault},
      {"a descriptor open for writing", open("/dev/null", O_WRONLY | O_CLOEXEC),
       Result::NotOpenForReading},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.fd, 0) << std::strerror(errno);
    std::unique_ptr<ListBytes> bytes = descriptorListBytes(c.fd);
    EXPECT_EQ(readAll(*bytes).result, c.result);
    close(c.fd);
  }
}

// An ending signal held while a job is open is pending; the wait for input gives way to it
// instead of keeping the program for as long as the writer takes.
TEST(StandardInput, AHeldEndingSignalBreaksOffTheWait) {
  Pipe pipe;
  std::unique_ptr<ListBytes> bytes = descriptorListBytes(pipe.ends[0]);
  ASSERT_EQ(write(pipe.ends[1], "Ada\n", 4), 4);
  Reading reading;
  {
    const EndingSignalsHeld held;
    reading.bytes.resize(64);
    reading.bytes.resize(bytes->read(reading.bytes.data(), reading.bytes.size()));
    ASSERT_EQ(raise(SIGTERM), 0);
    char more[64];
    EXPECT_EQ(bytes->read(more, sizeof more), 0u);
    reading.result = bytes->result();
    // The test goes on: the signal is taken before the hold ends.
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    const timespec now{};
    EXPECT_EQ(sigtimedwait(&term, nullptr, &now), SIGTERM);
  }
  EXPECT_EQ(reading.bytes, "Ada\n");
  EXPECT_EQ(reading.result, Result::ReadFault);
}

}  // namespace
}  // namespace vt
