// SPDX-License-Identifier: MIT
// The full screen's labels on raw printers of other code pages than its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "e2e/main_screen_places.h"
#include "e2e/test_files.h"
#include "e2e/tmux_session.h"

namespace vt::e2e {
namespace {

const std::string Blank36(36, ' ');

// The screen holds code page 437; a printer in another code page gets the same characters in
// its own bytes: the cent sign is 0x9B in code page 437 and 0xBD in 850, which lacks alpha.
TEST(ScreenCodePages, ASheetReachesAPrinterInItsCodePage) {
  char pattern[] = "/tmp/vellotagger-e2e-print.XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string output = dir + "/labels.prn";
  {
    TmuxSession session(80, 25,
                        {"VELLOTAGGER_LPT1=file:" + output, "VELLOTAGGER_LPT1_CODEPAGE=cp850"});
    // The screen takes ASCII from the keyboard; a message file holds the rest of the code page.
    std::ofstream(session.directory() + "/label.txt", std::ios::binary) << "5\x9B \x81 \xE0\r\n";
    session.startProgram("label.txt", "[5\xC2\xA2 \xC3\xBC \xCE\xB1");
    session.sendLiteral("p");
    const std::string first = "5\xBD \x81 ?" + std::string(30, ' ');
    EXPECT_EQ(waitForBytes(output, 5 * 38 + 1), first + "\r\n" + Blank36 + "\r\n" + Blank36 +
                                                    "\r\n" + Blank36 + "\r\n" + Blank36 + "\n\r\n");
    EXPECT_TRUE(session.waitForRow(
        DetailRow, "1 character that cp850 lacks printed as \"?\": U+03B1 \xCE\xB1"));
    quit(session);
  }
  std::system(("rm -rf '" + dir + "'").c_str());
}

// A code page that is no encoding is refused as the other bad settings of a printer are.
TEST(ScreenCodePages, ACodePageThatIsNoEncodingIsRefused) {
  TmuxSession session(80, 25,
                      {"VELLOTAGGER_LPT1=file:/dev/null", "VELLOTAGGER_LPT1_CODEPAGE=cp9999"});
  session.startProgram();
  session.sendLiteral("p");
  EXPECT_TRUE(session.waitForRow(
      MessageRow, "The code page of LPT1: 'cp9999' is not an encoding iconv knows."));
  EXPECT_TRUE(session.waitForRow(DetailRow, "Use cp437, cp850, cp852, cp1252, iso-8859-2"));
  quit(session);
}

}  // namespace
}  // namespace vt::e2e
