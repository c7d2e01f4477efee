// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "e2e/tmux_session.h"

namespace vt::e2e {
namespace {

// Message line n stands on screen row n + 5; its field is screen columns 26 to 59, "]" in 60.
constexpr int FieldFirstColumn = 26;
constexpr int FieldLastColumn = 59;
constexpr int FieldWidth = FieldLastColumn - FieldFirstColumn + 1;
constexpr int LightGreen = 10;
constexpr int Blue = 1;

int screenRowOfLine(int line) {
  return line + 5;
}

bool isBlack(int background) {
  return background == 0 || background == -1;
}

// Bold counts as bright where the terminal has only eight colours.
int brightness(const ScreenCell& cell) {
  return cell.foreground >= 0 && cell.foreground < 8 && cell.bold ? cell.foreground | 8
                                                                  : cell.foreground;
}

struct LineEditorSession : ::testing::Test {
  explicit LineEditorSession(const std::vector<std::string>& environment = {})
      : session(80, 25, environment) {
    session.startProgram();
  }
  ~LineEditorSession() override {
    session.sendLiteral("q");
    session.waitForExit();
  }

  void keys(const std::string& names) { session.sendKeys(names); }
  void literal(const std::string& text) { session.sendLiteral(text); }

  std::vector<ScreenCell> fieldCells(int line) const {
    std::vector<ScreenCell> row = session.cells().at(screenRowOfLine(line) - 1);
    return {row.begin() + (FieldFirstColumn - 1), row.begin() + FieldLastColumn + 1};
  }
  std::string fieldText(int line) const {
    std::string text;
    for (const ScreenCell& cell : fieldCells(line)) text += cell.glyph;
    return text;  // the field's 34 cells and the "]" after them
  }
  static std::string shown(const std::string& text) {
    return text + std::string(static_cast<std::size_t>(FieldWidth) - text.size(), ' ') + "]";
  }
  // Waits until the field of `line` shows `text` and the cursor stands at `position` in it.
  testing::AssertionResult waitForEdit(int line, const std::string& text, int position) const {
    return session.waitUntil(
        [&] {
          const CursorState cursor = session.cursor();
          return fieldText(line) == shown(text) && cursor.visible &&
                 cursor.row == screenRowOfLine(line) &&
                 cursor.column == FieldFirstColumn + position - 1;
        },
        "\"" + text + "\" in line " + std::to_string(line) + ", the cursor at " +
            std::to_string(position));
  }

  // The first cells of the field hold the text being edited, light green on blue.
  void expectEditingColours(int line, int cellsWritten) const {
    std::vector<ScreenCell> cells = fieldCells(line);
    for (int i = 0; i < cellsWritten; ++i) {
      const ScreenCell& cell = cells[static_cast<std::size_t>(i)];
      if (cell.glyph != " ") {
        EXPECT_EQ(brightness(cell), LightGreen) << "cell " << i;
      }
      EXPECT_EQ(cell.background, Blue) << "cell " << i;
    }
    for (int i = cellsWritten; i <= FieldWidth; ++i)
      EXPECT_TRUE(isBlack(cells[static_cast<std::size_t>(i)].background)) << "cell " << i;
  }
  void expectStoredColours(int line, int length) const {
    std::vector<ScreenCell> cells = fieldCells(line);
    for (int i = 0; i <= FieldWidth; ++i) {
      const ScreenCell& cell = cells[static_cast<std::size_t>(i)];
      if (i < length && cell.glyph != " ") {
        EXPECT_EQ(brightness(cell), LightGreen) << "cell " << i;
      }
      EXPECT_TRUE(isBlack(cell.background)) << "cell " << i;
    }
  }
  void expectCursorAt(int line, int position) const {
    CursorState cursor = session.cursor();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.row, screenRowOfLine(line));
    EXPECT_EQ(cursor.column, FieldFirstColumn + position - 1);
  }

  TmuxSession session;
};

TEST_F(LineEditorSession, EditsAMessageLineWithTheEditingKeys) {
  literal("1");
  ASSERT_TRUE(session.waitForCursorVisible(true));
  expectCursorAt(1, 1);

  literal("hello world");
  ASSERT_TRUE(waitForEdit(1, "hello world", 12));
  EXPECT_EQ(fieldText(1), shown("hello world"));
  expectCursorAt(1, 12);
  keys("Home C-Right C-w");  // from the start of "world" to the end of the line
  ASSERT_TRUE(waitForEdit(1, "hello", 7));
  EXPECT_EQ(fieldText(1), shown("hello"));
  literal("there");
  keys("C-Left Left BSpace");
  ASSERT_TRUE(waitForEdit(1, "hell there", 5));
  EXPECT_EQ(fieldText(1), shown("hell there"));
  expectCursorAt(1, 5);
  keys("DC IC");
  literal("X");
  ASSERT_TRUE(waitForEdit(1, "hellXhere", 6));
  EXPECT_EQ(fieldText(1), shown("hellXhere"));
  keys("End IC");
  literal("!");
  keys("Right Left Left Left C-e");
  ASSERT_TRUE(waitForEdit(1, "hellXhe", 8));
  EXPECT_EQ(fieldText(1), shown("hellXhe"));
  expectCursorAt(1, 8);
  expectEditingColours(1, 11);  // every cell the longest text covered

  keys("Enter");
  // Hiding the cursor comes last in the write that ends the edit.
  ASSERT_TRUE(session.waitForCursorVisible(false));
  EXPECT_EQ(fieldText(1), shown("hellXhe"));
  expectStoredColours(1, 7);
}

TEST_F(LineEditorSession, EscKeepsTheStoredLine) {
  literal("2");
  ASSERT_TRUE(session.waitForCursorVisible(true));
  literal("kept");
  keys("Enter");
  ASSERT_TRUE(session.waitForCursorVisible(false));

  literal("2");
  ASSERT_TRUE(session.waitForCursorVisible(true));
  literal("lost ");
  ASSERT_TRUE(waitForEdit(2, "lost kept", 6));
  EXPECT_EQ(fieldText(2), shown("lost kept"));
  expectEditingColours(2, 9);
  // Nothing follows the Esc until it has been taken, so it stays a lone Esc, not Alt+key.
  keys("Escape");
  ASSERT_TRUE(session.waitForCursorVisible(false));
  EXPECT_EQ(fieldText(2), shown("kept"));
  expectStoredColours(2, 4);
}

TEST_F(LineEditorSession, AMessageLineTakesAtMost34Characters) {
  const std::string typed = "The quick brown fox jumps over the lazy dog";
  literal("3");
  ASSERT_TRUE(session.waitForCursorVisible(true));
  literal(typed);
  // The characters past the 34th change nothing, so Left after them shows they were read:
  // the whole text with the cursor on its last character stands only after Left. Right
  // then goes back to the "]".
  keys("Left");
  ASSERT_TRUE(waitForEdit(3, typed.substr(0, 34), 34));
  keys("Right");
  ASSERT_TRUE(waitForEdit(3, typed.substr(0, 34), 35));
  EXPECT_EQ(fieldText(3), typed.substr(0, 34) + "]");
  EXPECT_EQ(session.cursor().column, FieldLastColumn + 1);  // on the "]"
  keys("Enter");
  ASSERT_TRUE(session.waitForCursorVisible(false));
  EXPECT_EQ(fieldText(3), typed.substr(0, 34) + "]");
}

// The underline is the cursor's shape for good: sent the first time it shows, not each time.
TEST_F(LineEditorSession, SendsTheCursorShapeOnce) {
  for (const char* line : {"1", "2"}) {
    literal(line);
    ASSERT_TRUE(session.waitForCursorVisible(true));
    literal("ab");
    keys("Enter");
    ASSERT_TRUE(session.waitForCursorVisible(false));
  }
  // The output holds everything the program wrote once it holds the shell's line after it.
  literal("q");
  ASSERT_EQ(session.waitForExit(), 0);
  ASSERT_TRUE(session.waitForOutput("[exit 0]"));
  const std::string output = session.outputBytes();
  const std::string underline = "\033[3 q";
  size_t count = 0;
  for (size_t at = output.find(underline); at != std::string::npos;
       at = output.find(underline, at + 1))
    ++count;
  EXPECT_EQ(count, 1u);
}

// Eight colours: bright colours are bold, and going back to a plain colour drops the bold.
class LineEditorOnOtherTerminals : public LineEditorSession,
                                   public testing::WithParamInterface<const char*> {
 protected:
  LineEditorOnOtherTerminals() : LineEditorSession({std::string("TERM=") + GetParam()}) {}
};

TEST_P(LineEditorOnOtherTerminals, ShowsTheEditedTextInItsColours) {
  literal("1");
  ASSERT_TRUE(session.waitForCursorVisible(true));
  literal("hello");
  keys("Left Left BSpace");
  literal("L");
  ASSERT_TRUE(waitForEdit(1, "heLlo", 4));
  EXPECT_EQ(fieldText(1), shown("heLlo"));
  expectCursorAt(1, 4);
  expectEditingColours(1, 5);
  keys("Enter");
  ASSERT_TRUE(session.waitForCursorVisible(false));
  EXPECT_EQ(fieldText(1), shown("heLlo"));
  expectStoredColours(1, 5);
}

INSTANTIATE_TEST_SUITE_P(Types, LineEditorOnOtherTerminals,
                         testing::Values("xterm", "linux", "screen-256color"), [](const auto& p) {
                           std::string name = p.param;
                           return name.substr(0, name.find('-'));
                         });

}  // namespace
}  // namespace vt::e2e
