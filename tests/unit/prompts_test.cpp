// SPDX-License-Identifier: MIT
#include "input/prompts.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/command_loop.h"
#include "screen/fields.h"
#include "screen/main_screen.h"
#include "screen/status_area.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

// Types scripted keys into the editor behind the message lines and the pathname prompt, then
// checks the stored text, the row on the screen, its colours and the cursor. A test queues its
// keys first, because runCommand, editMessageLine and promptPathname read until Enter or Esc ends
// the edit. A script without either ends in KeysExhausted, which some tests use to see the screen
// mid-edit. The fixture is itself a TestProgram, so job, console and device are the state that the
// steps of a test share.
const KeyEvent Backspace = ch(8);
const KeyEvent Enter = ch(13);
const KeyEvent Esc = ch(27);
const KeyEvent End = scan(79);
const KeyEvent Delete = scan(83);

std::string blanks(std::size_t count) {
  return std::string(count, ' ');
}

// The text has columns 21 to 54, 34 characters, between brackets at 20 and 55, and 18 blanks fill
// the work row to 73 columns. The resize pads a short text and would cut one that is too long.
std::string messageRow(int number, const std::string& text) {
  std::string row = "Message line " + std::to_string(number) + ":    [" + text;
  row.resize(54, ' ');
  return row + "]" + blanks(18);
}

const std::string PromptText = "Enter pathname: [" + blanks(50) + "]";

// The main screen as start-up leaves it, before the command loop reads its first key.
struct PromptsTest : ::testing::Test, TestProgram {
  PromptsTest() {
    drawMainScreen(ctx.console, ctx.console.columns());
    refreshFields(ctx.console, ctx.job);
  }

  void expectCursorShownOnlyWhileEditing() {
    // Without a recorded wait the loop below would check nothing and pass.
    ASSERT_FALSE(device.cursorVisibleAtWait.empty());
    for (bool visible : device.cursorVisibleAtWait) EXPECT_TRUE(visible);
    EXPECT_FALSE(console.cursorVisible());
  }
  void expectColours(int x1, int x2, int y, int foreground, int background) {
    for (int x = x1; x <= x2; ++x) {
      EXPECT_EQ(workCell(x, y).foreground, foreground) << "column " << x;
      EXPECT_EQ(workCell(x, y).background, background) << "column " << x;
    }
  }
  void expectBackground(int x1, int x2, int y, int background) {
    for (int x = x1; x <= x2; ++x) EXPECT_EQ(workCell(x, y).background, background) << x;
  }
};

const std::string LongLine = "The quick brown fox jumps over the lazy dog";  // 43 characters

TEST_F(PromptsTest, EachMessageLineCommandStoresAFullLineWhole) {
  for (int n = 1; n <= MessageLineCount; ++n) {
    // 43 characters go in and the field holds 34, so the last nine are dropped, and the Enter
    // after them still ends the edit. The check on the later lines shows that nothing spills over
    // into them.
    device.type(LongLine);
    device.press(Enter);
    runCommand(ctx, static_cast<uint8_t>('0' + n));

    EXPECT_EQ(job.line(n), LongLine.substr(0, 34));
    EXPECT_EQ(workRow(n), messageRow(n, LongLine.substr(0, 34)));
    EXPECT_EQ(workCell(55, n).character, ']');
    expectColours(21, 54, n, 10, 0);
    for (int other = n + 1; other <= MessageLineCount; ++other) EXPECT_EQ(job.line(other), "");
  }
  EXPECT_FALSE(device.keysLeft());
}

TEST_F(PromptsTest, EscOnAMessageLineKeepsTheStoredLine) {
  job.line(2) = "hello";
  refreshFields(ctx.console, ctx.job);
  device.type("xyz");
  // With xyz in front, the text reaches column 28 during the edit, three cells past the stored
  // hello. Esc must therefore also turn the cells from 26 on black again.
  device.press({Delete, Esc});
  runCommand(ctx, '2');

  EXPECT_EQ(job.line(2), "hello");
  EXPECT_EQ(workRow(2), messageRow(2, "hello"));
  expectColours(21, 25, 2, 10, 0);
  expectBackground(26, 55, 2, 0);
  expectCursorShownOnlyWhileEditing();
  EXPECT_EQ(console.background(), 0);
}

TEST_F(PromptsTest, AMessageLineIsEditedFromItsFirstCharacterInInsertMode) {
  job.line(4) = "bc d";
  device.type("a ");
  device.press(Enter);
  runCommand(ctx, '4');

  EXPECT_EQ(job.line(4), "a bc d");
  EXPECT_EQ(workRow(4), messageRow(4, "a bc d"));
}

TEST_F(PromptsTest, EnterWithoutChangesStoresTheSameLine) {
  job.line(5) = "  same  ";
  device.press(Enter);
  runCommand(ctx, '5');
  EXPECT_EQ(job.line(5), "  same  ");
}

TEST_F(PromptsTest, EditMessageLineRedrawsTheFieldsBeforeTheLineIsCopiedBack) {
  job.line(3) = "old";
  std::string text = "old";
  device.type("new ");
  device.press(Enter);
  editMessageLine(ctx.console, ctx.job, 3, text);

  EXPECT_EQ(text, "new old");
  // The row still shows the job's own line: the new text is so far just in the caller's string,
  // and the caller has to store it and refresh the fields.
  EXPECT_EQ(workRow(3), messageRow(3, "old"));
  expectBackground(21, 27, 3, 0);
  expectCursorShownOnlyWhileEditing();
}

// The scripted keys run out while the editor waits, so the screen is seen mid-edit.
TEST_F(PromptsTest, OnlyTheCellsTheEditorWritesTakeTheEditingColours) {
  job.line(1) = "hello world";
  refreshFields(ctx.console, ctx.job);
  // End puts the cursor behind the 11 characters, at column 32, and three Backspaces take it back
  // to 29.
  device.press({End, Backspace, Backspace, Backspace});
  EXPECT_THROW(runCommand(ctx, '1'), KeysExhausted);

  EXPECT_EQ(workRow(1), messageRow(1, "hello wo"));
  expectColours(21, 31, 1, 10, 1);  // the text and the three blanks behind it
  expectBackground(1, 20, 1, 0);
  expectBackground(32, 55, 1, 0);
  EXPECT_EQ(workCell(55, 1).foreground, 11);
  EXPECT_TRUE(console.cursorVisible());
  EXPECT_EQ(console.cursorColumn(), 29);
  EXPECT_EQ(console.cursorRow(), 1);
}

TEST_F(PromptsTest, ThePathnamePromptStandsInTheMessageRow) {
  job.fileName = "labels.txt";
  device.press(Esc);
  promptPathname(ctx.console, ctx.job.fileName);

  // The row is read from column 6, so the opening bracket is at 22, an empty cell at 23, the
  // name's 49 cells at 24 to 72 and the closing bracket at 73.
  EXPECT_EQ(workRow(17, 6), PromptText.substr(0, 18) + "labels.txt" + blanks(39) + "]");
  expectColours(6, 22, 17, 13, 0);
  expectBackground(23, 23, 17, 0);
  expectColours(24, 33, 17, 10, 1);
  expectBackground(34, 72, 17, 0);
  expectColours(73, 73, 17, 13, 0);
  EXPECT_EQ(workRow(18, 6), blanks(68));
  EXPECT_EQ(job.fileName, "labels.txt");
}

TEST_F(PromptsTest, ThePathnamePromptLeavesLightGreenOnBlackAndTheCursorHidden) {
  device.press(Enter);
  promptPathname(ctx.console, ctx.job.fileName);

  EXPECT_EQ(workRow(17, 6), PromptText);
  expectCursorShownOnlyWhileEditing();
  EXPECT_EQ(console.foreground(), 10);
  EXPECT_EQ(console.background(), 0);
}

TEST_F(PromptsTest, ANameTypedIntoAnEmptyPromptStopsAt49Characters) {
  const std::string typed = "/home/someone/labels/2026/december/christmas-cards-all.txt";
  // The 58 characters lose their last nine. The cursor ends at 24 + 49 = 73, on the closing
  // bracket.
  device.type(typed);
  device.press(Enter);
  promptPathname(ctx.console, ctx.job.fileName);

  EXPECT_EQ(job.fileName, typed.substr(0, 49));
  EXPECT_EQ(workRow(17, 6), "Enter pathname: [ " + typed.substr(0, 49) + "]");
  expectColours(24, 72, 17, 10, 1);
  EXPECT_EQ(workRow(18, 6), blanks(68));
  EXPECT_EQ(console.cursorColumn(), 73);
}

TEST_F(PromptsTest, TheSpaceBarIsIgnoredInThePathname) {
  job.fileName = "b.txt";
  device.type("my a");
  device.press(Enter);
  promptPathname(ctx.console, ctx.job.fileName);
  EXPECT_EQ(job.fileName, "myab.txt");
}

TEST_F(PromptsTest, AFiftyCharacterNameIsShownCutTo49) {
  const std::string fifty = "/srv/labels/customers/northern-region/list-001.txt";
  ASSERT_EQ(fifty.size(), 50u);
  struct {
    // initLabelJob lets a name of 50 characters in, one more than the prompt holds. Esc keeps it
    // whole, but Enter stores the 49 that are shown, so this one then ends in ".tx".
    KeyEvent key;
    std::string storedName;
  } const cases[] = {{Esc, fifty}, {Enter, fifty.substr(0, 49)}};
  for (const auto& c : cases) {
    job.fileName = fifty;
    device.press(c.key);
    promptPathname(ctx.console, ctx.job.fileName);

    EXPECT_EQ(job.fileName, c.storedName);
    EXPECT_EQ(workRow(17, 6), "Enter pathname: [ " + fifty.substr(0, 49) + "]");
  }
}

std::vector<KeyEvent> followedBy(std::vector<KeyEvent> keys, KeyEvent key) {
  keys.push_back(key);
  return keys;
}

// A pasted address: on the line where it starts it is typed at the cursor, as keys are; each
// line break moves on to the next message line, which the rest of the paste fills; on line 5
// a line break ends the paste.
TEST_F(PromptsTest, APasteFillsOneMessageLineAfterTheOther) {
  // The first line takes the paste in front of its old text, hence "ACME Ltdone", while a line
  // reached by a break starts empty. The break stores the line it leaves, so a later Esc gives up
  // just the line being edited. In the third case "b" replaces "five", and "c" and "1q" are
  // dropped rather than read as commands.
  struct Case {
    const char* name;
    char command;
    std::vector<KeyEvent> keys;
    std::array<std::string, 5> lines;
  } const cases[] = {
      {"two lines",
       '1',
       followedBy(pasted("ACME Ltd\n12 Main St"), Enter),
       {"ACME Ltdone", "12 Main St", "three", "four", "five"}},
      {"Esc keeps the old line the paste went on to",
       '1',
       followedBy(pasted("ACME Ltd\n12 Main"), Esc),
       {"ACME Ltdone", "two", "three", "four", "five"}},
      {"no sixth line",
       '4',
       followedBy(pasted("a\nb\nc\n1q"), Enter),
       {"one", "two", "three", "afour", "b"}},
      {"a line break at the end opens the next line",
       '2',
       followedBy(pasted("x\n"), Enter),
       {"one", "xtwo", "", "four", "five"}},
  };
  for (const Case& c : cases) {
    // The job lives through the whole loop, so its lines are set back for each case.
    job.lines = {"one", "two", "three", "four", "five"};
    refreshFields(ctx.console, ctx.job);
    device.press(c.keys);
    runCommand(ctx, static_cast<uint8_t>(c.command));
    EXPECT_EQ(job.lines, c.lines) << c.name;
    for (int n = 1; n <= MessageLineCount; ++n)
      EXPECT_EQ(workRow(n), messageRow(n, c.lines[static_cast<std::size_t>(n - 1)])) << c.name;
    EXPECT_FALSE(device.keysLeft()) << c.name;
  }
}

TEST_F(PromptsTest, ALineThePasteMovesOnToIsShownWithoutItsOldText) {
  job.line(2) = "Springfield";
  refreshFields(ctx.console, ctx.job);
  device.press(pasted("ACME Ltd\nab"));
  EXPECT_THROW(runCommand(ctx, '1'), KeysExhausted);
  EXPECT_EQ(workRow(2), messageRow(2, "ab"));
}

TEST_F(PromptsTest, ThePathnameTakesThePastesFirstLine) {
  // The q behind the break must end up neither in the name nor among the keys left for later.
  device.press(pasted("list.txt\nq"));
  device.press(Enter);
  promptPathname(ctx.console, ctx.job.fileName);
  EXPECT_EQ(job.fileName, "list.txt");
  EXPECT_FALSE(device.keysLeft());
}

}  // namespace
}  // namespace vt::test
