// SPDX-License-Identifier: MIT
// A printer variable whose value reaches no printer: the check's message stays what it was,
// and the reason names the variable, its value and what is wrong with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "commands/print_messages.h"
#include "platform/printers/system_printers.h"
#include "printing/printer_check.h"
#include "support/printer_environment.h"
#include "support/private_cups.h"
#include "support/web_server.h"

namespace vt::test {
namespace {

constexpr const char* NoPrinters = "There are NO printer(s) installed!";
constexpr const char* NotReady = "Print not ready.";
const std::string KnownValues =
    "printer values are a device path, file:PATH, pdf:PATH, pdf:DIR/, cups:QUEUE, "
    "socket://HOST[:PORT], ipp://... or ipps://...";
const std::string SocketForm =
    "a network printer's address is socket://HOST[:PORT], PORT from 1 to 65535 (9100 when left "
    "out), an IPv6 address in brackets ([::1]:9100)";

struct ValueCase {
  std::string value;
  std::string message;  // of the printer check
  std::string reason;   // after VELLOTAGGER_LPT1='VALUE':, empty for none
};

// The check of LPT1 with the value and no other printer, and the reason it gives.
void expectCheck(const ValueCase& c) {
  SCOPED_TRACE("VELLOTAGGER_LPT1=" + c.value);
  SystemPrinterPorts ports(printerValues(c.value, "", ""), DefaultStallLimit);
  const PrinterCheck check = checkPrinter(ports, 0, ports.target(0));
  EXPECT_EQ(check.passed() ? "" : checkFailureText(*check.failure, JobKind::Sheet), c.message);
  const std::string label = "VELLOTAGGER_LPT1='" + c.value + "': ";
  EXPECT_EQ(check.probe.reason, c.reason.empty() ? "" : label + c.reason);
}

TEST(PrinterValues, AValueThatIsNoDeviceSaysWhatIsWrong) {
  const std::string blank = ", and no device or file has that name";
  const ValueCase cases[] = {
      {"lpt1", NoPrinters, "no such device or file"},
      {"/nonexistent", NoPrinters, "no such device or file"},
      {"/dev/null/lp0", NoPrinters, "no such device or file"},
      {"FILE:/tmp/x", NoPrinters, "unknown kind 'FILE:'; " + KnownValues + " (case matters)"},
      {"IPP://printer/ipp", NoPrinters, "unknown kind 'IPP:'; " + KnownValues + " (case matters)"},
      {"http://example/x", NoPrinters, "unknown kind 'http:'; " + KnownValues},
      {"ipp:printer", NoPrinters,
       "an IPP printer's address is ipp://HOST[:PORT]/PATH or ipps://..."},
      {" file:/tmp/x", NoPrinters, "the value begins with a blank" + blank},
      {"/dev/null ", NoPrinters, "the value ends with a blank" + blank},
      {"ipp://", NoPrinters, "not the address of a printer"},
      {"SOCKET://zebra", NoPrinters, "unknown kind 'SOCKET:'; " + KnownValues + " (case matters)"},
      {"socket:zebra", NoPrinters, SocketForm},
      {"socket://", NoPrinters, "no host; " + SocketForm},
      {"socket://:9100", NoPrinters, "no host; " + SocketForm},
      {"socket://zebra:", NoPrinters, "a bad port ''; " + SocketForm},
      {"socket://zebra:0", NoPrinters, "a bad port '0'; " + SocketForm},
      {"socket://zebra:65536", NoPrinters, "a bad port '65536'; " + SocketForm},
      {"socket://zebra:91x", NoPrinters, "a bad port '91x'; " + SocketForm},
      {"socket://zebra:9100/raw", NoPrinters, "a path after the address; " + SocketForm},
      {"socket://zebra/", NoPrinters, "a path after the address; " + SocketForm},
      {"socket://::1", NoPrinters, "an IPv6 address without brackets; " + SocketForm},
      {"socket://[::1", NoPrinters, "no ']' after the IPv6 address; " + SocketForm},
      {"socket://[::1]9100", NoPrinters, "'9100' after the IPv6 address; " + SocketForm},
      {"socket://[]:9100", NoPrinters, "no host; " + SocketForm},
      {"socket://ze bra", NoPrinters, "' ' in the host; " + SocketForm},
      {"/dev/null", "", ""},
  };
  for (const ValueCase& c : cases) expectCheck(c);
}

// Another printer makes the count nonzero: the printer named is not ready, and why.
TEST(PrinterValues, TheReasonComesWithNotReadyToo) {
  SystemPrinterPorts ports(printerValues("/dev/null", "", "lpt3"), DefaultStallLimit);
  const PrinterCheck check = checkPrinter(ports, 2, ports.target(2));
  ASSERT_FALSE(check.passed());
  EXPECT_EQ(checkFailureText(*check.failure, JobKind::Sheet), NotReady);
  EXPECT_EQ(check.probe.reason, "VELLOTAGGER_LPT3='lpt3': no such device or file");
  EXPECT_EQ(ports.target(0)->probe().reason, "");
}

TEST(PrinterValues, AServerWithoutThePrinterSaysSo) {
  if (const std::string missing = PrivateCups::missing(); !missing.empty()) GTEST_SKIP() << missing;
  const ValueCase cases[] = {
      {"cups:vt-nosuch", NoPrinters,
       std::string("no such CUPS queue on ") + std::getenv("CUPS_SERVER")},
      {PrivateCups::ippUri("vt-nosuch"), NoPrinters,
       "no such printer there (The printer or class does not exist.)"},
  };
  for (const ValueCase& c : cases) expectCheck(c);
}

// A web server at the address: a page it does not have is no printer; a page it has is an
// answer that no printer gives, so the printer there counts but is not ready.
TEST(PrinterValues, AnAddressThatAnswersButNotAsAPrinter) {
  const CannedWebServer missingPage(
      "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  const CannedWebServer webPage(
      "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 13\r\n"
      "Connection: close\r\n\r\n<html></html>");
  ASSERT_TRUE(missingPage.listening() && webPage.listening());
  const ValueCase cases[] = {
      {missingPage.ippUri("/ipp/print"), NoPrinters, "no such printer there (Not Found)"},
      {webPage.ippUri("/ipp/print"), NotReady,
       "the address answered, but not as a printer (a text/html answer)"},
  };
  for (const ValueCase& c : cases) expectCheck(c);
}

}  // namespace
}  // namespace vt::test
