// SPDX-License-Identifier: MIT
// Pasted text and bursts of keys: a bracketed paste fills fields and never runs commands,
// the terminal's paste mode is off however the program ends, and a burst of keys that is no
// bracketed paste is carried out key by key, in order.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/main_screen_places.h"
#include "e2e/tmux_session.h"
#include "support/file_contents.h"

namespace vt::e2e {
namespace {

std::string lineEnds(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "\r\n";
  return out;
}

std::string tmuxCommand(const TmuxSession& session) {
  return "tmux -S " + shellQuote(session.directory() + "/tmux.sock") + " ";
}

// Text put on tmux's paste buffer and pasted into the pane, bracketed when the program has
// asked the terminal for bracketed paste. tmux turns each line feed into a carriage return.
void paste(const TmuxSession& session, const std::string& text) {
  const std::string tmux = tmuxCommand(session);
  ASSERT_EQ(std::system((tmux + "set-buffer -- " + shellQuote(text)).c_str()), 0);
  ASSERT_EQ(std::system((tmux + "paste-buffer -p -t main").c_str()), 0);
}

TEST(Paste, InTheCommandLoopRunsNothing) {
  TmuxSession session(80, 25);
  session.startProgram();
  const std::vector<std::string> before = session.screen();
  paste(session, "1xy\nq");
  // Keys typed after the paste show it was read and passed over.
  session.sendLiteral("3");
  ASSERT_TRUE(session.waitForCursor(FieldColumn, FirstLineRow + 2));
  session.sendKeys("Escape");
  ASSERT_TRUE(session.waitForCursorVisible(false));
  EXPECT_EQ(session.screen(), before);
  quit(session);
}

TEST(Paste, AnAddressFillsAMessageLineEachAndStopsAtLineFive) {
  TmuxSession session(80, 25);
  session.startProgram();
  session.sendLiteral("1");
  ASSERT_TRUE(session.waitForCursor(FieldColumn, FirstLineRow));
  paste(session, "ACME Ltd\n12 Main St");
  ASSERT_TRUE(session.waitForCursor(FieldColumn + 10, FirstLineRow + 1));
  EXPECT_TRUE(session.waitForRow(FirstLineRow, field(1, "ACME Ltd")));
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitForCursorVisible(false));

  session.sendLiteral("4");
  ASSERT_TRUE(session.waitForCursor(FieldColumn, FirstLineRow + 3));
  paste(session, "Springfield\nUSA\nnot a sixth line\n1q");
  ASSERT_TRUE(session.waitForCursor(FieldColumn + 3, FirstLineRow + 4));
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitForCursorVisible(false));
  const std::pair<int, std::string> lines[] = {
      {1, "ACME Ltd"}, {2, "12 Main St"}, {3, ""}, {4, "Springfield"}, {5, "USA"}};
  for (const auto& [number, text] : lines)
    EXPECT_TRUE(session.waitForRow(FirstLineRow + number - 1, field(number, text)));
  quit(session);
}

TEST(Paste, ASettingAndThePathnameTakeTheFirstLineOnly) {
  TmuxSession session(80, 25);
  session.startProgram();
  session.sendLiteral("9");
  ASSERT_TRUE(session.waitForCursor(FieldColumn, PrinterRow));
  paste(session, "lpt2\nq");
  ASSERT_TRUE(session.waitForCursor(FieldColumn + 4, PrinterRow));
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitForRow(PrinterRow, "9. Assign printer to: [LPT2]"));

  session.sendLiteral("s");
  ASSERT_TRUE(session.waitForRow(MessageRow, "Enter pathname:"));
  paste(session, "pasted.txt\nq");
  ASSERT_TRUE(session.waitForRow(MessageRow, "Enter pathname: [ pasted.txt"));
  session.sendKeys("Enter");
  const std::string saved = session.directory() + "/pasted.txt";
  EXPECT_TRUE(session.waitUntil([&] { return test::contents(saved) == lineEnds(5); },
                                "the five empty lines saved"));
  EXPECT_TRUE(session.waitUntil(
      [&] { return session.row(MessageRow).find("pathname") == std::string::npos; },
      "the save over"));
  quit(session);
}

// However the program ends, the terminal no longer brackets a paste: cat, run right after
// the program and before the shell reads its next line, shows the paste as it came.
struct EndingCase {
  const char* name;
  std::function<void(TmuxSession&)> end;
};

class PasteModeOff : public testing::TestWithParam<EndingCase> {};

TEST_P(PasteModeOff, WhenTheProgramEnds) {
  TmuxSession session(80, 25);
  session.typeCommand(session.programCommand() + "; echo ENDED; cat -v");
  ASSERT_TRUE(session.waitForRow(FooterRow, "Press the number or letter of a command."));
  GetParam().end(session);
  ASSERT_TRUE(session.waitFor("ENDED"));
  paste(session, "after");
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitFor("after"));
  for (const std::string& line : session.screen())
    EXPECT_EQ(line.find("[200~"), std::string::npos) << line;
  session.sendKeys("C-d");
}

void signal(const TmuxSession& session, int number) {
  const std::optional<int> pid = session.programPid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(kill(*pid, number), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, PasteModeOff,
    testing::Values(EndingCase{"Quit", [](TmuxSession& s) { s.sendLiteral("q"); }},
                    EndingCase{"Terminated", [](TmuxSession& s) { signal(s, SIGTERM); }},
                    EndingCase{"Crashed", [](TmuxSession& s) { signal(s, SIGSEGV); }}),
    [](const auto& p) { return std::string(p.param.name); });

// A burst of 10,000 keys into line 1 at once, a paste the terminal does not bracket: End, a
// letter, x and Backspace, Home and Delete keep a window of the last ten letters, so a key
// lost or taken out of order shows in the saved line.
TEST(Burst, TenThousandKeysAreCarriedOutInOrder) {
  TmuxSession session(80, 25);
  session.startProgram();
  session.sendLiteral("1");
  ASSERT_TRUE(session.waitForCursor(FieldColumn, FirstLineRow));
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  constexpr int KeysAtStart = 10;
  constexpr int KeysEachLetter = 6;
  std::string keys = "0123456789";
  std::string line = keys;
  for (int unit = 0; unit < (10000 - KeysAtStart) / KeysEachLetter; ++unit) {
    const char letter = letters[static_cast<std::size_t>(unit) % letters.size()];
    keys += std::string("\033[4~") + letter + "x\x7f\033[1~\033[3~";
    line = line.substr(1) + letter;
  }
  const std::string burst = session.directory() + "/burst.keys";
  std::ofstream(burst, std::ios::binary) << keys << "\r";
  const std::string tmux = tmuxCommand(session);
  ASSERT_EQ(std::system((tmux + "load-buffer " + shellQuote(burst)).c_str()), 0);
  ASSERT_EQ(std::system((tmux + "paste-buffer -t main").c_str()), 0);
  ASSERT_TRUE(session.waitForRow(FirstLineRow, field(1, line)));
  session.sendLiteral("s");
  ASSERT_TRUE(session.waitForRow(MessageRow, "Enter pathname:"));
  session.sendLiteral("burst.txt");
  session.sendKeys("Enter");
  const std::string saved = session.directory() + "/burst.txt";
  EXPECT_TRUE(session.waitUntil([&] { return test::contents(saved) == line + lineEnds(5); },
                                "the line saved byte for byte"))
      << test::contents(saved);
  quit(session);
}

}  // namespace
}  // namespace vt::e2e
