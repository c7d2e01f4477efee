#include <gtest/gtest.h>

#include "support/scripted_device.h"

namespace vt::test {
namespace {

struct ConsoleTest : ::testing::Test {
  ScriptedDevice device{{80, 25}};
  Console console{{80, 25}, device};
};

TEST_F(ConsoleTest, WrapsPastTheRightEdgeOfTheWindow) {
  console.setWindow(6, 6, 10, 8);
  console.writeText("abcdefg");
  EXPECT_EQ(console.rowText(6).substr(5, 5), "abcde");
  EXPECT_EQ(console.rowText(7).substr(5, 5), "fg   ");
  EXPECT_EQ(console.cursorColumn(), 3);
  EXPECT_EQ(console.cursorRow(), 2);
}

}  // namespace
}  // namespace vt::test
