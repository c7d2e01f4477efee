// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "support/memory_files.h"
#include "support/screen_text.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

// Runs the program from start-up to exit on a scripted screen, keyboard and file store, and checks
// the exit code, the screen left behind and the text sent past it. A test queues keys on the
// device first and then calls runProgram, which returns on q, on a refused screen size or on an
// end of input. If the queue runs dry instead, KeysExhausted comes out, which one test uses to
// look at the program while it waits. The initLabelJob tests call that function directly, without
// a program.
constexpr char ColumnMessage[] =
    "This program does not work in environments with 79 column or less";
constexpr char RowMessage[] = "This program does not work in environments with 24 row or less";
constexpr char Farewell[] = "Thank You for using Vellotagger 1.31. Released 9-21-1990.";

bool anyFrameDrawn(const Console& console) {
  // Console coordinates start at 1. A character code from 179 up counts as part of a frame: the
  // line-drawing characters of code page 437 begin there, while letters, digits and punctuation
  // lie below.
  for (int y = 1; y <= console.rows(); ++y)
    for (int x = 1; x <= console.columns(); ++x)
      if (console.cellAt(x, y).character >= 179) return true;
  return false;
}

// "80x25", for a test's name.
std::string sizeName(const ScreenSize& size) {
  return std::to_string(size.columns) + "x" + std::to_string(size.rows);
}

struct SizeCase {
  ScreenSize size;
  const char* message;  // nullptr: accepted
};

void PrintTo(const SizeCase& c, std::ostream* out) {
  *out << c.size.columns << "x" << c.size.rows;
}

class ScreenSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ScreenSizeTest, RefusesOnlyAScreenSmallerThan80By25) {
  const SizeCase& c = GetParam();
  TestProgram program(c.size);
  // An accepted size needs the q, or the command loop would run out of keys. A refused size
  // returns before reading it, which the zero waits below confirm.
  program.device.type("q");

  const int exitCode = runProgram(program.ctx, {});

  EXPECT_FALSE(program.device.breakCheck);
  if (c.message == nullptr) {
    EXPECT_EQ(exitCode, ExitSuccess);
    EXPECT_EQ(program.device.passedThrough, "");
    EXPECT_TRUE(program.device.fullScreen);
    return;
  }
  EXPECT_EQ(exitCode, ExitScreenTooSmall);
  EXPECT_EQ(program.device.passedThrough, std::string(c.message) + "\r\n");
  EXPECT_FALSE(program.device.fullScreen);
  EXPECT_FALSE(anyFrameDrawn(program.console));
  EXPECT_EQ(program.device.waits, 0);
}

// 40x24 fails both limits and must give the column message, so the width is tested before the
// height. 79x80 shows that extra rows do not make up for a missing column. The sizes must differ
// from one another, because they become the test names.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ScreenSizeTest,
    ::testing::Values(SizeCase{{80, 25}, nullptr}, SizeCase{{132, 50}, nullptr},
                      SizeCase{{79, 25}, ColumnMessage}, SizeCase{{80, 24}, RowMessage},
                      SizeCase{{40, 24}, ColumnMessage}, SizeCase{{79, 80}, ColumnMessage}),
    [](const auto& p) { return sizeName(p.param.size); });

// A size whose grid the console cannot hold, as `stty cols 40000 rows 60000` gives one.
TEST(LargeScreen, IsRefusedBeforeAnythingIsDrawn) {
  // The first case breaks both upper limits and reports the columns. {65535, 24} is too wide and
  // too short but reports the rows, so the lower limits are tested before the upper ones. 1024
  // itself is still accepted.
  struct Case {
    ScreenSize size;
    const char* message;  // nullptr: accepted
  } const cases[] = {
      {{40000, 60000}, "This program does not work in environments with more than 1024 columns"},
      {{1025, 25}, "This program does not work in environments with more than 1024 columns"},
      {{100, 5000}, "This program does not work in environments with more than 1024 rows"},
      {{65535, 24}, RowMessage},
      {{1024, 1024}, nullptr},
  };
  for (const Case& c : cases) {
    TestProgram program(c.size);
    program.device.type("q");
    const int exitCode = runProgram(program.ctx, {});
    if (c.message == nullptr) {
      EXPECT_EQ(exitCode, ExitSuccess) << c.size.columns << "x" << c.size.rows;
      EXPECT_EQ(program.console.columns(), 1024);
      continue;
    }
    EXPECT_EQ(exitCode, ExitScreenTooSmall) << c.message;
    EXPECT_EQ(program.device.passedThrough, std::string(c.message) + "\r\n");
    EXPECT_FALSE(program.device.fullScreen) << c.message;
    EXPECT_EQ(program.device.waits, 0) << c.message;
  }
}

TEST(InitLabelJob, GivesEveryFieldItsValueAtStart) {
  LabelJob job;
  // Values that differ from the defaults go in first, so a field that initLabelJob left alone
  // would keep its old value and fail below.
  job.lines = {"a", "b", "c", "d", "e"};
  job.fileName = "old";
  job.columnCount = job.startColumn = 5;
  job.printAmount = 500;
  job.printer = 2;

  initLabelJob(job, nullptr);

  for (const std::string& line : job.lines) EXPECT_EQ(line, "");
  EXPECT_EQ(job.fileName, "");
  EXPECT_EQ(job.columnCount, 1);
  EXPECT_EQ(job.startColumn, 1);
  EXPECT_EQ(job.printAmount, 1);
  EXPECT_EQ(job.printerName(), "LPT1");
  EXPECT_EQ(job.printer, 0);
}

TEST(InitLabelJob, KeepsTheFirst50CharactersOfTheArgument) {
  // 18 characters of directory and 32 times n make exactly 50. The three arguments are thus 50, 51
  // and more characters long, and must all come out as the same 50.
  const std::string fifty = "/home/user/labels/" + std::string(32, 'n');
  for (const std::string& argument : {fifty, fifty + "x", fifty + "/more/and/more.msg"}) {
    LabelJob job;
    initLabelJob(job, &argument);
    EXPECT_EQ(job.fileName, fifty);
  }
  const std::string shortName = "a.msg";
  LabelJob job;
  initLabelJob(job, &shortName);
  EXPECT_EQ(job.fileName, "a.msg");
}

class FarewellTest : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(FarewellTest, QuitLeavesOnlyTheFarewellAndTheCursorOnRow2) {
  TestProgram program(GetParam());
  program.device.type("q");

  EXPECT_EQ(runProgram(program.ctx, {}), ExitSuccess);

  const Console& console = program.console;
  const auto width = static_cast<std::size_t>(GetParam().columns);
  // The farewell is 57 characters long, so an 80-column row ends in 23 blanks. A size narrower
  // than 57 columns would make this unsigned subtraction wrap round.
  EXPECT_EQ(console.rowText(1), std::string(Farewell) + std::string(width - 57, ' '));
  for (int y = 2; y <= GetParam().rows; ++y)
    EXPECT_EQ(console.rowText(y), std::string(width, ' ')) << "row " << y;
  EXPECT_TRUE(console.cursorVisible());
  EXPECT_EQ(console.screenCursorX(), 1);
  EXPECT_EQ(console.screenCursorY(), 2);
  EXPECT_EQ(console.windowWidth(), GetParam().columns);
  EXPECT_EQ(console.windowHeight(), GetParam().rows);
  EXPECT_EQ(console.foreground(), 11);
  EXPECT_EQ(console.cellAt(1, 1).foreground, 11);
  EXPECT_EQ(program.device.waits, 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FarewellTest,
                         ::testing::Values(ScreenSize{80, 25}, ScreenSize{100, 30}),
                         [](const auto& p) { return sizeName(p.param); });

TEST(RunProgram, WaitsForCommandsWithTheDefaultsShownAndTheCursorHidden) {
  TestProgram program;
  // Neither key is a command, so the loop comes back for a third and the script runs out. That
  // last wait is recorded too, which is why three cursor states are expected.
  program.device.press({ch('x'), scan(72)});

  EXPECT_THROW(runProgram(program.ctx, {}), KeysExhausted);

  EXPECT_EQ(program.workRow(1).substr(0, 55), "Message line 1:    [" + std::string(34, ' ') + "]");
  EXPECT_EQ(program.workRow(6).substr(0, 23), "Number of columns: [1] ");
  EXPECT_EQ(program.workRow(7).substr(0, 23), "Starting column:   [1] ");
  EXPECT_EQ(program.workRow(8).substr(0, 27), "Amount to print:   [1    ] ");
  EXPECT_EQ(program.workRow(9).substr(0, 26), "Assign printer to: [LPT1] ");
  EXPECT_EQ(program.workRow(17, 6), std::string(68, ' '));
  EXPECT_EQ(program.workRow(18, 6), std::string(68, ' '));
  EXPECT_EQ(program.device.cursorVisibleAtWait, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(program.job.fileName, "");
}

TEST(RunProgram, UsesOnlyTheFirstArgument) {
  TestProgram program;
  program.device.type("q");
  EXPECT_EQ(runProgram(program.ctx, {"first.msg", "second.msg"}), ExitSuccess);
  EXPECT_EQ(program.job.fileName, "first.msg");
}

// The terminal went away or a signal came while the program waited for a key: every reader
// stops, the program returns the end's code to main for its clean-up, and no command goes on
// to touch a file with what was typed before the end.
TEST(EndOfInput, EndsTheProgramWithItsCodeWhereverItComes) {
  struct Case {
    const char* name;
    // The first character picks the command and the rest goes to the prompt it opens: "64" chooses
    // the number of columns and types a 4.
    std::string typed;  // before the end, without Enter
    // Codes above 128 follow the shell's convention of 128 plus the signal number: 15 is SIGTERM,
    // 1 is SIGHUP, 2 is SIGINT.
    int code;
  } const cases[] = {
      {"at the command loop", "", 1},
      {"editing a message line", "1new text", 1},
      {"at the save prompt", "S", 128 + 15},
      {"at the load prompt", "L", 128 + 1},
      {"entering the number of columns", "64", 128 + 2},
      {"entering the printer", "9LPT2", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram program;
    program.files.files["start.msg"] = "one\r\n";
    int opens = 0;
    program.files.beforeStep = [&opens](FileStep step) {
      opens += step == FileStep::Open || step == FileStep::Create;
    };
    program.device.type(c.typed);
    program.device.press(KeyEvent::endOfInput(c.code));

    EXPECT_EQ(runProgram(program.ctx, {"start.msg"}), c.code);

    EXPECT_EQ(opens, 1) << "only the load at start used a file";
    EXPECT_EQ(program.files.files["start.msg"], "one\r\n");
    EXPECT_EQ(program.job.lines, (LabelLines{"one", "", "", "", ""}));
    EXPECT_EQ(program.job.printer, 0);
    // The farewell belongs to quitting with q; an end of input must return without it.
    EXPECT_NE(program.console.rowText(1).substr(0, 15), std::string(Farewell).substr(0, 15));
    EXPECT_FALSE(program.device.keysLeft());
  }
}

}  // namespace
}  // namespace vt::test
