// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/command_loop.h"
#include "app/program.h"
#include "commands/edit_commands.h"
#include "screen/fields.h"
#include "screen/main_screen.h"
#include "screen/status_area.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

// Checks which command a character stands for and how the command loop acts on a run of keys. The
// parameterized cases at the top hand single characters to commandFor. The loop tests start from a
// fixture with a drawn screen and a fresh job, queue keys on the scripted device, run commandLoop,
// and then compare the console, the job and the keys left over. A run of keys that neither quits
// nor announces the end of input makes the loop leave through KeysExhausted, so such a test must
// expect that exception.
struct CommandCase {
  uint8_t character;
  Command command;
  const char* key = nullptr;  // for the test's name, where the character is no letter or digit
};

std::ostream& operator<<(std::ostream& out, const CommandCase& c) {
  return out << "character " << static_cast<int>(c.character);
}

// GoogleTest allows letters, digits and underscores in a test's name, so a case for a space or a
// control character must carry a key. Without one, '1' becomes char_1.
std::string caseName(const ::testing::TestParamInfo<CommandCase>& info) {
  if (info.param.key != nullptr) return info.param.key;
  return std::string("char_") + static_cast<char>(info.param.character);
}

class CommandForTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandForTest, NamesTheCommandOfItsCharacter) {
  EXPECT_EQ(commandFor(GetParam().character), GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(
    Digits, CommandForTest,
    ::testing::Values(CommandCase{'1', Command::EditLine1}, CommandCase{'2', Command::EditLine2},
                      CommandCase{'3', Command::EditLine3}, CommandCase{'4', Command::EditLine4},
                      CommandCase{'5', Command::EditLine5}, CommandCase{'6', Command::ColumnCount},
                      CommandCase{'7', Command::StartColumn},
                      CommandCase{'8', Command::PrintAmount},
                      CommandCase{'9', Command::PrinterPort}),
    caseName);

// Several of these codes come back as scan codes in the next table: 'P' is 80, the code of Down,
// and 'l' is 108, that of Alt+F5.
INSTANTIATE_TEST_SUITE_P(
    LettersInEitherCase, CommandForTest,
    ::testing::Values(CommandCase{'L', Command::LoadMessages},
                      CommandCase{'l', Command::LoadMessages},
                      CommandCase{'S', Command::SaveMessages},
                      CommandCase{'s', Command::SaveMessages}, CommandCase{'T', Command::TestPrint},
                      CommandCase{'t', Command::TestPrint}, CommandCase{'P', Command::PrintLabels},
                      CommandCase{'p', Command::PrintLabels}, CommandCase{'Q', Command::Quit},
                      CommandCase{'q', Command::Quit}),
    caseName);

// Keys without a character deliver 0 and then their scan code, which acts as a character.
INSTANTIATE_TEST_SUITE_P(ScanCodesThatAreCommands, CommandForTest,
                         ::testing::Values(CommandCase{49, Command::EditLine1, "AltN"},
                                           CommandCase{50, Command::EditLine2, "AltM"},
                                           CommandCase{80, Command::PrintLabels, "Down"},
                                           CommandCase{81, Command::Quit, "PgDn"},
                                           CommandCase{83, Command::SaveMessages, "Delete"},
                                           CommandCase{84, Command::TestPrint, "ShiftF1"},
                                           CommandCase{108, Command::LoadMessages, "AltF5"},
                                           CommandCase{112, Command::PrintLabels, "AltF9"},
                                           CommandCase{113, Command::Quit, "AltF10"},
                                           CommandCase{115, Command::SaveMessages, "CtrlLeft"},
                                           CommandCase{116, Command::TestPrint, "CtrlRight"}),
                         caseName);

// The last case is 'q' with its high bit set, 113 + 128 = 241: a lookup that dropped that bit
// would quit.
INSTANTIATE_TEST_SUITE_P(
    Ignored, CommandForTest,
    ::testing::Values(CommandCase{0, Command::None, "Nul"}, CommandCase{'x', Command::None},
                      CommandCase{'0', Command::None}, CommandCase{' ', Command::None, "Space"},
                      CommandCase{13, Command::None, "Enter"},
                      CommandCase{27, Command::None, "Esc"}, CommandCase{9, Command::None, "Tab"},
                      CommandCase{3, Command::None, "CtrlC"},
                      CommandCase{75, Command::None, "Left"}, CommandCase{72, Command::None, "Up"},
                      CommandCase{71, Command::None, "Home"}, CommandCase{59, Command::None, "F1"},
                      CommandCase{77, Command::None, "Right"},
                      CommandCase{'q' + 128, Command::None, "q_plus_128"}),
    caseName);

// The tuple holds references into j, so the job must outlive it; == then compares field by field.
// A field left out of this list goes unnoticed when a key changes it.
auto fieldsOf(const LabelJob& j) {
  return std::tie(j.lines, j.fileName, j.startColumn, j.columnCount, j.printer, j.printAmount);
}

// Copies whole cells, colours included, so that a change of colour alone makes two snapshots
// differ.
std::vector<Cell> cellsOf(const Console& console) {
  std::vector<Cell> cells;
  for (int y = 1; y <= console.rows(); ++y)
    for (int x = 1; x <= console.columns(); ++x) cells.push_back(console.cellAt(x, y));
  return cells;
}

// The program as the command loop finds it: main screen drawn, fields shown.
struct CommandLoopTest : ::testing::Test {
  CommandLoopTest() {
    checkScreenSize(program.console);
    drawMainScreen(program.console, program.console.columns());
    initLabelJob(program.job, nullptr);
    refreshFields(program.console, program.job);
  }
  TestProgram program;
  bool farewellShown() const {
    return program.console.rowText(1).starts_with("Thank You for using Vellotagger 1.31.");
  }
};

TEST_F(CommandLoopTest, IgnoredKeysChangeNeitherScreenNorJob) {
  // Text in a field lets the test notice a key that empties it; the refresh must come before the
  // snapshot, or the screen would not yet show it.
  program.job.lines[0] = "kept";
  refreshFields(program.console, program.job);
  const LabelJob before = program.job;
  const std::vector<Cell> screenBefore = cellsOf(program.console);
  const int column = program.console.cursorColumn();
  const int row = program.console.cursorRow();
  // The literal has seven characters; length 8 takes in its terminating zero as well, so the loop
  // also gets character 0.
  program.device.type(std::string("x0 \r\x1b\t\x03", 8));
  program.device.press({scan(75), scan(72), scan(71), scan(59), scan(77)});

  EXPECT_THROW(commandLoop(program.ctx), KeysExhausted);

  EXPECT_FALSE(program.device.keysLeft());
  EXPECT_TRUE(fieldsOf(program.job) == fieldsOf(before));
  EXPECT_TRUE(cellsOf(program.console) == screenBefore);
  EXPECT_EQ(program.console.cursorColumn(), column);
  EXPECT_EQ(program.console.cursorRow(), row);
}

struct QuitCase {
  const char* name;
  std::vector<KeyEvent> keys;
};

// TestWithParam would bring in a second Test base beside the fixture's own, so the parameter comes
// from WithParamInterface.
class QuitKeyTest : public CommandLoopTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitKeyTest, QuitsAtOnceWithoutReadingAnotherKey) {
  for (KeyEvent key : GetParam().keys) program.device.press(key);
  // A command key that must stay unread: had the loop gone on after quitting, it would be gone.
  program.device.type("1");

  EXPECT_EQ(commandLoop(program.ctx).exitCode, 0);

  EXPECT_TRUE(farewellShown());
  EXPECT_TRUE(program.device.keysLeft());
  // One wait for each key: x, Left and q make 3, although Left delivers two characters.
  EXPECT_EQ(program.device.waits, static_cast<int>(GetParam().keys.size()));
}

INSTANTIATE_TEST_SUITE_P(Keys, QuitKeyTest,
                         ::testing::Values(QuitCase{"q", {ch('q')}}, QuitCase{"Q", {ch('Q')}},
                                           QuitCase{"PageDown", {scan(81)}},
                                           QuitCase{"AltF10", {scan(113)}},
                                           QuitCase{"IgnoredThenQ", {ch('x'), scan(75), ch('q')}}),
                         [](const auto& p) { return std::string(p.param.name); });

// Pasted text is for fields; in the loop it would run commands.
TEST_F(CommandLoopTest, APasteRunsNoCommand) {
  program.device.press(pasted("1ab\nq9Q"));
  program.device.press(pasted("\x1b[B", 2));
  program.device.press({scan(80)});  // Down prints in the loop: pasted keys must not
  // The third value marks the PgDn as part of paste 2. If it quit the loop, the typed q after it
  // would be left over and the last check would fail.
  program.device.press({KeyEvent{0, 81, 2}, ch('q')});
  commandLoop(program.ctx);
  EXPECT_TRUE(farewellShown());
  EXPECT_EQ(program.job.line(1), "");
  EXPECT_FALSE(program.device.keysLeft());
}

// The loop hands back how the last command ended, and the end of the keys ends the loop with
// the code they ask for.
TEST_F(CommandLoopTest, KeepsTheLastCommandsOutcomeAndEndsAtTheEndOfTheKeys) {
  // S asks for a file name, and Enter alone gives none, so the save ends with a message; the next
  // key event then ends the input with code 129.
  program.device.press({ch('S'), ch(13), KeyEvent::endOfInput(129)});
  const LoopEnd end = commandLoop(program.ctx);
  EXPECT_EQ(end.exitCode, 129);
  EXPECT_EQ(end.last.message, "Can't save without a filename!");
  EXPECT_FALSE(farewellShown());
  EXPECT_FALSE(program.device.keysLeft());
}

// The editor may hand back up to 255 characters; the line keeps the first 34.
TEST_F(CommandLoopTest, EditedLineKeepsItsFirst34Characters) {
  program.job.line(3) = "old";
  // Static, like the two variables below, because the lambda captures nothing and can therefore
  // reach no ordinary local variable.
  static const std::string returned =
      "0123456789012345678901234567890123"
      "456789";  // 40 characters
  static std::string seenByEditor;
  static int seenLineNumber = 0;
  editLineCommand(program.ctx, 3, [](Console&, const LabelJob&, int number, std::string& text) {
    seenByEditor = text;
    seenLineNumber = number;
    text = returned;
    return EditEnd::Enter;
  });

  EXPECT_EQ(seenByEditor, "old");
  EXPECT_EQ(seenLineNumber, 3);
  EXPECT_EQ(program.job.line(3), returned.substr(0, 34));
  // The 35th character is the bracket that closes the field, so the six characters cut off,
  // 456789, did not spill over it.
  EXPECT_EQ(program.workRow(3, 21).substr(0, 35), returned.substr(0, 34) + "]");
}

}  // namespace
}  // namespace vt::test
