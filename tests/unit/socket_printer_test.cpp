// SPDX-License-Identifier: MIT
// A network printer by its address, socket://HOST[:PORT], against a listener on a loopback
// port: the bytes it receives, one that stops reading, one that is not there.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "core/result_codes.h"
#include "core/stall_limit.h"
#include "platform/printers/printer_targets.h"
#include "platform/printers/printer_values.h"
#include "support/raw_listener.h"
#include "support/status_printing.h"

namespace vt::test {
namespace {

constexpr StallLimit ShortLimit{100};

std::string address(const RawListener& listener) {
  return "127.0.0.1:" + std::to_string(listener.port());
}

TEST(SocketAddresses, HostAndPort) {
  const struct {
    std::string value;
    SocketAddress address;
    std::string text;
  } cases[] = {
      {"zebra.local", {"zebra.local", "9100"}, "zebra.local:9100"},
      {"zebra.local:9101", {"zebra.local", "9101"}, "zebra.local:9101"},
      {"192.0.2.7:65535", {"192.0.2.7", "65535"}, "192.0.2.7:65535"},
      {"[::1]", {"::1", "9100"}, "[::1]:9100"},
      {"[2001:db8::7]:1", {"2001:db8::7", "1"}, "[2001:db8::7]:1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const Parsed<SocketAddress> parsed = parseSocketAddress(c.value);
    ASSERT_TRUE(parsed) << parsed.problem().text;
    EXPECT_EQ(*parsed, c.address);
    EXPECT_EQ(parsed->text(), c.text);
  }
}

// The probe's connection and the job's: the job's bytes arrive as they were written.
TEST(SocketPrinter, TheListenerReceivesTheBytesAsWritten) {
  for (const bool ipv6 : {false, true}) {
    SCOPED_TRACE(ipv6 ? "::1" : "127.0.0.1");
    RawListener listener(RawListener::Reading::All, ipv6);
    if (!listener.listening()) {
      if (ipv6) GTEST_SKIP() << "no IPv6 loopback";
      FAIL() << "no listener";
    }
    const std::string value = (ipv6 ? "[::1]:" : "localhost:") + std::to_string(listener.port());
    auto printer = makeSocketPrinter(value, ShortLimit);
    const PrinterProbe probe = printer->probe();
    EXPECT_TRUE(probe.present);
    EXPECT_TRUE(probe.ready) << probe.reason;
    EXPECT_EQ(probe.input, PrinterInput::TextOrPages);
    const std::vector<std::string> lines = {"ACME LTD\r\n", "12 MAIN ST\r\n", "USA\n\r\n",
                                            std::string(70000, 'x') + "\r\n", "END\n\r\n"};
    ASSERT_EQ(printer->open({}), Status());
    std::string sent;
    for (const std::string& line : lines) {
      EXPECT_EQ(printer->write(line), Status());
      sent += line;
    }
    EXPECT_EQ(printer->close(), Status());
    EXPECT_EQ(listener.received(2), sent);
  }
}

// The printer takes the connection, then nothing: the job fails with a write fault after the
// limit, whether the bytes are still to be written or already in the system's buffers.
TEST(SocketPrinter, AListenerThatStopsReadingFailsTheJobWithAWriteFault) {
  // 64 KiB fit into the system's buffers on this side, 8 MiB do not.
  for (const std::size_t size : {std::size_t{200}, std::size_t{64} << 10, std::size_t{8} << 20}) {
    SCOPED_TRACE(size);
    RawListener listener(RawListener::Reading::Nothing);
    ASSERT_TRUE(listener.listening());
    auto printer = makeSocketPrinter(address(listener), ShortLimit);
    ASSERT_EQ(printer->open({JobFormat::Kind::Pdf, {}}), Status());
    Status status = printer->write(std::string(size, 'x'));
    if (status.ok()) status = printer->close();
    if (size > 1000) {
      EXPECT_EQ(status.code, Result::WriteFault);
    } else {
      // A small job fits into the listener's buffer, where a printer has taken it.
      EXPECT_EQ(status, Status());
    }
    printer->abandon();
  }
}

TEST(SocketPrinter, ARefusedConnectionMakesThePrinterNotReady) {
  const ClosedPort port;
  ASSERT_NE(port.port(), 0);
  const std::string where = "127.0.0.1:" + std::to_string(port.port());
  auto printer = makeSocketPrinter(where, ShortLimit, "VELLOTAGGER_LPT2='socket://" + where + "'");
  const PrinterProbe probe = printer->probe();
  EXPECT_TRUE(probe.present);
  EXPECT_FALSE(probe.ready);
  EXPECT_EQ(probe.reason,
            "VELLOTAGGER_LPT2='socket://" + where + "': connection refused by " + where);
  EXPECT_EQ(printer->open({}), Status(Result::NotReady, "connection refused by " + where));
}

// A listener whose queue of connections is full lets a new one wait unanswered.
TEST(SocketPrinter, AConnectionNotAnsweredWithinTheLimitMakesThePrinterNotReady) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof in;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&in), size), 0);
  ASSERT_EQ(::listen(fd, 0), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&in), &size), 0);
  const std::string where = "127.0.0.1:" + std::to_string(ntohs(in.sin_port));
  // A connection that fills the queue, never accepted: in it once connect returns.
  const int waiting = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(::connect(waiting, reinterpret_cast<sockaddr*>(&in), size), 0);
  auto printer = makeSocketPrinter(where, ShortLimit);
  const PrinterProbe probe = printer->probe();
  EXPECT_TRUE(probe.present);
  EXPECT_FALSE(probe.ready);
  EXPECT_EQ(probe.reason, "no answer from " + where + " within 0.1 seconds");
  EXPECT_EQ(printer->open({}),
            Status(Result::NotReady, "no answer from " + where + " within 0.1 seconds"));
  ::close(waiting);
  ::close(fd);
}

}  // namespace
}  // namespace vt::test
