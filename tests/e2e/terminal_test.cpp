// SPDX-License-Identifier: MIT
// The real program on terminals that misbehave: keys the locale cannot decode, stale sizes,
// terminal types that cannot place the cursor, stops from outside, sizes too large to hold,
// keys as rxvt sends them.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/main_screen_places.h"
#include "e2e/tmux_session.h"
#include "support/file_contents.h"

namespace vt::e2e {
namespace {

constexpr char Footer[] = "Press the number or letter of a command.";

std::string frameRow(const char* left, const char* right) {
  std::string row = left;
  for (int i = 0; i < 78; ++i) row += "═";
  return row + right;
}

// The terminal's modes as a command run from the shell finds them, in stty's own notation.
std::string shellModes(TmuxSession& session, const std::string& name) {
  const std::string path = session.directory() + "/" + name + ".modes";
  // The marker is quoted apart on the command line, so only the echo's output matches it.
  session.typeCommand("stty -g > " + shellQuote(path) + "; echo SAVED'-'" + name);
  if (!session.waitFor("SAVED-" + name)) return "";
  return test::contents(path);
}

// As the shell had it before the program: the same modes, no alternate screen, a cursor.
void expectTerminalAsBefore(TmuxSession& session, const std::string& modesBefore) {
  EXPECT_EQ(session.paneFormat("#{alternate_on}"), "0");
  EXPECT_TRUE(session.cursor().visible);
  ASSERT_FALSE(modesBefore.empty());
  EXPECT_EQ(shellModes(session, "after"), modesBefore);
}

// Keys the locale has no character for arrive as bytes the program cannot decode; they are
// no keys at all, and the program goes on with what was typed around them.
struct UndecodableCase {
  const char* name;
  const char* lang;
  const char* keys;  // as tmux send-keys takes them
};

class UndecodableKeys : public testing::TestWithParam<UndecodableCase> {};

TEST_P(UndecodableKeys, AreIgnoredAndTheProgramGoesOn) {
  TmuxSession session(80, 25, {std::string("LANG=") + GetParam().lang});
  session.startProgram();
  session.sendLiteral("1");
  ASSERT_TRUE(session.waitForCursor(FieldColumn, FirstLineRow));
  session.sendLiteral("ab");
  ASSERT_TRUE(session.waitForCursor(FieldColumn + 2, FirstLineRow));
  for (int i = 0; i < 3; ++i) session.sendKeys(GetParam().keys);
  session.sendLiteral("c");
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitForRow(FirstLineRow, field(1, "abc")));
  quit(session);
}

INSTANTIATE_TEST_SUITE_P(Locales, UndecodableKeys,
                         testing::Values(UndecodableCase{"EAcuteInTheCLocale", "C", "-l é"},
                                         UndecodableCase{"InvalidUtf8", "C.UTF-8", "-H ff"}),
                         [](const auto& p) { return std::string(p.param.name); });

// LINES and COLUMNS left over from a smaller terminal do not shrink the screen. The shell
// sets both to its terminal's size, so they are given on the command line.
TEST(StaleSize, TheScreenIsDrawnAtTheTerminalsSize) {
  TmuxSession session(80, 25);
  session.typeCommand("COLUMNS=60 LINES=20 " + session.programCommand() + "; echo \"[exit $?]\"");
  ASSERT_TRUE(session.waitForRow(FooterRow, Footer));
  EXPECT_EQ(session.row(1), frameRow("╔", "╗"));
  EXPECT_EQ(session.row(24), frameRow("╚", "╝"));
  EXPECT_NE(session.row(MessageRow).find("Status:"), std::string::npos);
  quit(session);
}

// A terminal description without "cup", in a directory of the test's own.
bool compileTerminfoWithoutCup(const std::string& directory) {
  const std::string command =
      "infocmp -x tmux-256color | sed -E 's/\\bcup=[^,]*,//; "
      "s/^tmux-256color\\|[^,]*,/nocup|tmux without cursor addressing,/' | tic -x -o " +
      shellQuote(directory) + " - 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

struct CupLessCase {
  const char* term;
  bool ownDescription;
};

class CursorCannotMove : public testing::TestWithParam<CupLessCase> {};

TEST_P(CursorCannotMove, TheTerminalTypeIsRefusedAndTheTerminalUntouched) {
  TmuxSession session(80, 25, {std::string("TERM=") + GetParam().term});
  if (GetParam().ownDescription) {
    ASSERT_TRUE(compileTerminfoWithoutCup(session.directory() + "/terminfo"));
    session.typeCommand("export TERMINFO=" + shellQuote(session.directory() + "/terminfo"));
  }
  const std::string modes = shellModes(session, "before");
  session.typeCommand("echo MARK");
  ASSERT_TRUE(session.waitFor("MARK"));
  session.startProgram("", "");
  EXPECT_EQ(session.waitForExit(), 1);
  const std::vector<std::string> screen = session.joinedScreen();
  const std::string message = std::string("vellotagger: the terminal type \"") + GetParam().term +
                              "\" cannot move the cursor (no \"cup\" capability)";
  const auto refusal = std::find(screen.begin(), screen.end(), message);
  ASSERT_NE(refusal, screen.end()) << session.screenDump();
  EXPECT_NE(std::find(screen.begin(), refusal, "MARK"), refusal) << "nothing was cleared";
  ASSERT_NE(refusal + 1, screen.end());
  EXPECT_EQ(refusal[1], "[exit 1]");
  expectTerminalAsBefore(session, modes);
}

INSTANTIATE_TEST_SUITE_P(Types, CursorCannotMove,
                         testing::Values(CupLessCase{"dumb", false}, CupLessCase{"nocup", true}),
                         [](const auto& p) { return std::string(p.param.term); });

// kill -TSTP from outside: the shell has its terminal while the program is stopped, and fg
// brings the whole screen back. The shell would run the rest of a command list while the
// program is stopped, so the program runs alone and its exit status is asked for later.
TEST(Stop, GivesTheTerminalBackAndFgRepaintsIt) {
  TmuxSession session(80, 25);
  const std::string modes = shellModes(session, "before");
  session.typeCommand(session.programCommand());
  ASSERT_TRUE(session.waitForRow(FooterRow, Footer));
  const std::vector<std::string> before = session.screen();
  const std::optional<int> pid = session.programPid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(kill(*pid, SIGTSTP), 0);
  ASSERT_TRUE(session.waitFor("Stopped"));
  ASSERT_TRUE(session.waitUntil([&] { return session.paneFormat("#{alternate_on}") == "0"; },
                                "the shell's screen back"));
  expectTerminalAsBefore(session, modes);

  session.typeCommand("fg");
  ASSERT_TRUE(session.waitUntil([&] { return session.screen() == before; },
                                "the main screen as it stood before the stop"));
  EXPECT_EQ(session.paneFormat("#{alternate_on}"), "1");
  EXPECT_FALSE(session.cursor().visible);
  session.sendLiteral("1");
  ASSERT_TRUE(session.waitForCursor(FieldColumn, FirstLineRow)) << "keys work again";
  session.sendLiteral("back");
  session.sendKeys("Enter");
  EXPECT_TRUE(session.waitForRow(FirstLineRow, field(1, "back")));
  session.sendLiteral("q");
  ASSERT_TRUE(session.waitFor("Thank You"));
  session.typeCommand("echo \"[exit $?]\"");
  EXPECT_EQ(session.waitForExit(), 0);
}

// stty gives the terminal a size whose cells would not fit in memory.
struct HugeCase {
  const char* name;
  const char* size;
  const char* message;
};

class HugeSize : public testing::TestWithParam<HugeCase> {};

TEST_P(HugeSize, IsRefusedWithAMessage) {
  TmuxSession session(80, 25);
  const std::string modes = shellModes(session, "before");
  session.typeCommand(std::string("stty ") + GetParam().size + "; echo SIZED");
  ASSERT_TRUE(session.waitFor("SIZED"));
  session.startProgram("", "");
  EXPECT_EQ(session.waitForExit(), 1);
  const std::vector<std::string> screen = session.joinedScreen();
  EXPECT_NE(std::find(screen.begin(), screen.end(), GetParam().message), screen.end())
      << session.screenDump();
  session.typeCommand("stty cols 80 rows 25");
  expectTerminalAsBefore(session, modes);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, HugeSize,
    testing::Values(
        HugeCase{"Columns", "cols 40000 rows 60000",
                 "This program does not work in environments with more than 1024 columns"},
        HugeCase{"Rows", "cols 100 rows 5000",
                 "This program does not work in environments with more than 1024 rows"}),
    [](const auto& p) { return std::string(p.param.name); });

// rxvt sends Ctrl+Left and Ctrl+Right as ESC O d and ESC O c.
TEST(RxvtKeys, CtrlLeftAndCtrlRightMoveByWords) {
  TmuxSession session(80, 25);
  session.startProgram();
  session.sendLiteral("1");
  session.sendLiteral("abc def");
  ASSERT_TRUE(session.waitForCursor(FieldColumn + 7, FirstLineRow));
  session.sendKeys("-H 1b 4f 64");
  EXPECT_TRUE(session.waitForCursor(FieldColumn + 4, FirstLineRow));
  session.sendKeys("-H 1b 4f 64");
  EXPECT_TRUE(session.waitForCursor(FieldColumn, FirstLineRow));
  session.sendKeys("-H 1b 4f 63");
  EXPECT_TRUE(session.waitForCursor(FieldColumn + 4, FirstLineRow));
  session.sendKeys("Enter");
  quit(session);
}

}  // namespace
}  // namespace vt::e2e
