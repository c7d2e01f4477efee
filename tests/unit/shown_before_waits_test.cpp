// SPDX-License-Identifier: MIT
// The terminal shows what was drawn before any step that may wait: a file may be a FIFO or
// sit on a slow disk, and a blank or stale screen meanwhile looks like a hang.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_loop.h"
#include "app/program.h"
#include "screen/main_screen.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

constexpr int FooterRow = 25;
constexpr int DetailRow = 23;

bool contains(const std::string& row, const std::string& text) {
  return row.find(text) != std::string::npos;
}

// The screens the display had been shown when the first open or create of a file began.
struct ShownAtFileStep : TestProgram {
  ShownAtFileStep() {
    files.beforeStep = [this](FileStep step) {
      if ((step == FileStep::Open || step == FileStep::Create) && atFileStep.empty())
        atFileStep = device.shown;
    };
  }
  std::vector<std::vector<std::string>> atFileStep;
};

TEST(ShownBeforeWaits, TheMainScreenAndLoadingStandBeforeTheStartUpFileIsRead) {
  ShownAtFileStep program;
  program.files.files["start.msg"] = "";
  program.device.type("q");
  runProgram(program.ctx, {"start.msg"});

  ASSERT_FALSE(program.atFileStep.empty()) << "nothing was shown before the file was read";
  bool mainScreen = false;
  for (const auto& screen : program.atFileStep)
    mainScreen = mainScreen || contains(screen[FooterRow - 1], "Press the number or letter");
  EXPECT_TRUE(mainScreen);
  EXPECT_TRUE(contains(program.atFileStep.back()[DetailRow - 1], "Loading start.msg"));
}

TEST(ShownBeforeWaits, LoadingAndSavingStandBeforeTheFileSteps) {
  struct Case {
    char command;
    const char* progress;
  } const cases[] = {{'L', "Loading lines.msg"}, {'S', "Saving lines.msg"}};
  for (const Case& c : cases) {
    ShownAtFileStep program;
    drawMainScreen(program.console, 80);
    program.files.files["lines.msg"] = "";
    program.device.type("lines.msg\r");
    runCommand(program.ctx, static_cast<uint8_t>(c.command));
    ASSERT_FALSE(program.atFileStep.empty()) << c.command;
    EXPECT_TRUE(contains(program.atFileStep.back()[DetailRow - 1], c.progress))
        << c.command << ": " << program.atFileStep.back()[DetailRow - 1];
  }
}

}  // namespace
}  // namespace vt::test
