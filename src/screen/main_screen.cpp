// SPDX-License-Identifier: MIT
#include "screen/main_screen.h"

#include <string>

#include "core/version.h"
#include "screen/boxes.h"
#include "screen/colours.h"
#include "screen/fields.h"

namespace vt {

namespace {

// Paints the fixed frames, headings and footer, then the command keys and the fields, whose first
// values are literals here and not read from a job. The steps pass window, cursor and colour on
// through the console, so their order counts: the headings use whole-screen positions and must
// come before the key column narrows the window.
constexpr int KeyColumnLeft = 3;
constexpr char Guillemets[] = "\xAE\xAE";
constexpr char ClosingGuillemets[] = "\xAF\xAF";
constexpr char Footer[] = " Press the number or letter of a command.";

void drawFrames(Console& console, int width) {
  drawDoubleBox(console, 1, 1, width, 3);
  drawSingleBox(console, 1, 4, width, 20);
  drawDoubleBox(console, 1, 21, width, 24);
}

void drawHeadings(Console& console) {
  console.setForeground(Colour::Yellow);
  console.moveCursor(2, 2);
  console.writeText(std::string(11, ' ') + Guillemets + "  Vellotagger " +
                    std::string(ProgramRelease) + "  " + ClosingGuillemets);
  console.moveCursor(2, 22);
  console.writeText("Status: ");
  console.moveCursor(1, 25);
  console.writeText(Footer);
}

// Uses the yellow that drawHeadings leaves set. Each key fills screen columns 3 to 5, just left of
// the work window; the empty tenth entry keeps "T. " on row 11, beside its menu text.
void drawKeyColumn(Console& console) {
  console.setWindow(KeyColumnLeft, WorkWindowTop, WorkWindowRight, WorkWindowBottom);
  for (const char* key :
       {"1. ", "2. ", "3. ", "4. ", "5. ", "6. ", "7. ", "8. ", "9. ", "", "T. ", "P. ", "Q. "}) {
    console.writeText(key);
    console.writeLine();
  }
}

void writeSetting(Console& console, const char* label, const char* value) {
  console.writeText(label);
  console.setForeground(Colour::LightGreen);
  console.writeText(value);
  console.setForeground(Colour::LightCyan);
}

void drawFieldLabels(Console& console) {
  console.setWindow(WorkWindowLeft, WorkWindowTop, WorkWindowRight, WorkWindowBottom);
  console.setForeground(Colour::LightCyan);
  console.moveCursor(1, 1);
  for (char n = '1'; n <= '5'; ++n) {
    // 20 characters and 34 blanks put the bracket in column 55, as refreshFields does.
    console.writeText(std::string("Message line ") + n + ":    [" + std::string(34, ' ') + "]");
    console.writeLine();
  }
  writeSetting(console, "Number of columns: [", "1");
  console.writeText("]");
  console.writeLine();
  writeSetting(console, "Starting column:   [", "1");
  console.writeText("]");
  console.writeLine();
  writeSetting(console, "Amount to print:   [", "1");
  // The value starts in column 21, so five columns are kept for the amount.
  console.moveCursor(26, 8);
  console.writeText("]");
  console.writeLine();
  writeSetting(console, "Assign printer to: [", "LPT1");
  console.writeText("]");
  console.writeLine();
  // Leaves row 10 blank; writeMenuLines goes on from the cursor, at row 11.
  console.writeLine();
}

}  // namespace

void drawMainScreen(Console& console, int screenColumns) {
  console.setCursorVisible(false);
  console.setBackground(Colour::Black);
  console.setForeground(Colour::LightGrey);
  console.clearWindow();
  drawFrames(console, screenColumns);
  drawHeadings(console);
  drawKeyColumn(console);
  drawFieldLabels(console);
  writeMenuLines(console);
}

}  // namespace vt
