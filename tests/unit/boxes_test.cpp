// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/boxes.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace vt::test {
namespace {

using DrawBox = void (*)(Console&, int, int, int, int);

// Gives each test a fresh console backed by a scripted device, so nothing drawn in one test is
// seen by another. Tests draw through the console, then compare its text, cells and cursor with
// what they expect.
struct BoxTest : ::testing::Test {
  // The default size lets TEST_F build the fixture without arguments, while a derived fixture can
  // pass a different one.
  explicit BoxTest(ScreenSize size = {80, 25}) : device(size), console(size, device) {}
  // Screen rows 1 to `rows`, columns 1 to `columns`.
  std::vector<std::string> picture(int rows, int columns) const {
    std::vector<std::string> out;
    // The row is cut to `columns` before readable() runs, while one byte is still one column.
    // Afterwards a line character takes several bytes of UTF-8, and a cut could split it.
    for (int y = 1; y <= rows; ++y)
      out.push_back(readable(console.rowText(y).substr(0, static_cast<std::size_t>(columns))));
    return out;
  }
  // Compares characters only, over the console's full size, so a change of colour alone goes
  // unnoticed.
  bool blankScreen() const {
    for (int y = 1; y <= console.rows(); ++y)
      if (console.rowText(y) != std::string(static_cast<std::size_t>(console.columns()), ' '))
        return false;
    return true;
  }
  // Must stay declared before `console`: members are initialised in this order, and the console's
  // constructor is given the device.
  ScriptedDevice device;
  Console console;
};

// Both corners belong to the frame: columns 2 to 6 leave three columns inside, columns 8 to 11
// leave two.
TEST_F(BoxTest, DoubleAndSingleFramesUseTheirLineCharacters) {
  drawDoubleBox(console, 2, 1, 6, 4);
  drawSingleBox(console, 8, 2, 11, 4);
  EXPECT_EQ(picture(5, 12), (std::vector<std::string>{
                                " ╔═══╗      ",
                                " ║   ║ ┌──┐ ",
                                " ║   ║ │  │ ",
                                " ╚═══╝ └──┘ ",
                                "            ",
                            }));
}

TEST_F(BoxTest, NarrowestFrameHasItsCornersSideBySide) {
  drawSingleBox(console, 3, 1, 4, 4);
  drawDoubleBox(console, 6, 1, 7, 2);
  EXPECT_EQ(picture(5, 8), (std::vector<std::string>{
                               "  ┌┐ ╔╗ ",
                               "  ││ ╚╝ ",
                               "  ││    ",
                               "  └┘    ",
                               "        ",
                           }));
}

TEST_F(BoxTest, FlattestFrameHasNoSideRows) {
  drawDoubleBox(console, 2, 2, 6, 3);
  EXPECT_EQ(picture(4, 7), (std::vector<std::string>{
                               "       ",
                               " ╔═══╗ ",
                               " ╚═══╝ ",
                               "       ",
                           }));
}

TEST_F(BoxTest, DrawsInTheCurrentColoursAndPutsTheCursorBack) {
  console.moveCursor(30, 12);
  console.setForeground(14);
  console.setBackground(1);
  drawSingleBox(console, 1, 4, 80, 20);
  EXPECT_EQ(console.cursorColumn(), 30);
  EXPECT_EQ(console.cursorRow(), 12);
  EXPECT_EQ(console.cellAt(80, 20), (Cell{217, 14, 1}));
  EXPECT_EQ(console.cellAt(1, 12), (Cell{179, 14, 1}));
  // Column 2 lies just inside the left edge and keeps its blank and colours 7 on 0, so drawing a
  // frame doesn't fill its inside.
  EXPECT_EQ(console.cellAt(2, 12), (Cell{' ', 7, 0}));
}

TEST_F(BoxTest, FullWidthFrameKeepsTheScreenStill) {
  drawDoubleBox(console, 1, 21, 80, 24);
  EXPECT_EQ(
      readable(console.rowText(21)), "╔" + [] {
        std::string edge;
        // 80 columns less the two corners leave 78.
        for (int i = 0; i < 78; ++i) edge += "═";
        return edge;
      }() + "╗");
  // Had the screen scrolled up by one line, the top edge would now be here instead of on row 21.
  EXPECT_EQ(console.rowText(20), std::string(80, ' '));
}

struct RefusedFrame {
  // Also becomes the test's name suffix, so it must be unique and hold only characters GoogleTest
  // accepts there.
  const char* name;
  int x1, y1, x2, y2;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusedFrame.
void PrintTo(const RefusedFrame& f, std::ostream* out) {
  *out << f.name;
}

// On a screen of 100 by 30, to show that the row bound is a fixed 25.
struct RefusedFrameTest : BoxTest, ::testing::WithParamInterface<RefusedFrame> {
  RefusedFrameTest() : BoxTest({100, 30}) {}
};

TEST_P(RefusedFrameTest, DrawsNothingAndLeavesTheCursor) {
  const RefusedFrame& f = GetParam();
  for (DrawBox draw : {drawDoubleBox, drawSingleBox}) {
    // Set again for each function, so both start from a known position away from the corner.
    console.moveCursor(7, 9);
    draw(console, f.x1, f.y1, f.x2, f.y2);
    EXPECT_TRUE(blankScreen());
    EXPECT_EQ(console.cursorColumn(), 7);
    EXPECT_EQ(console.cursorRow(), 9);
  }
}

// Each rectangle breaks a single rule. BelowRow25 ends on row 26, which this 30-row screen has, so
// only the fixed bound can refuse it.
INSTANTIATE_TEST_SUITE_P(Rectangles, RefusedFrameTest,
                         ::testing::Values(RefusedFrame{"SameColumn", 5, 2, 5, 6},
                                           RefusedFrame{"ColumnsSwapped", 9, 2, 5, 6},
                                           RefusedFrame{"SameRow", 2, 6, 9, 6},
                                           RefusedFrame{"RowsSwapped", 2, 8, 9, 6},
                                           RefusedFrame{"LeftOfTheScreen", 0, 2, 9, 6},
                                           RefusedFrame{"AboveTheScreen", 2, 0, 9, 6},
                                           RefusedFrame{"BelowRow25", 1, 21, 100, 26},
                                           RefusedFrame{"BeyondTheRightEdge", 1, 1, 101, 3}),
                         [](const auto& p) { return std::string(p.param.name); });

// The accepted side of the limits: column 100 and row 25 are the last ones allowed, and the lower
// right corner must appear there.
TEST_F(BoxTest, RowBoundIs25EvenOnATallerScreen) {
  ScriptedDevice device30({100, 30});
  Console console30({100, 30}, device30);
  drawSingleBox(console30, 1, 21, 100, 25);
  EXPECT_EQ(console30.cellAt(100, 25).character, 217);
}

// The width bound is what the display reports at the moment of drawing.
TEST_F(BoxTest, WidthBoundIsTheReportedScreenWidth) {
  // The console was built for 80 columns, so a width remembered from then would let the frame
  // ending at column 75 through.
  device.setScreenSize({70, 25});
  drawDoubleBox(console, 1, 1, 75, 3);
  EXPECT_TRUE(blankScreen());
  drawDoubleBox(console, 1, 1, 70, 3);
  EXPECT_EQ(console.cellAt(70, 1).character, 187);
}

}  // namespace
}  // namespace vt::test
