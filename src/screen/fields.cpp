// SPDX-License-Identifier: MIT
#include "screen/fields.h"

#include <string>

#include "screen/colours.h"

namespace vt {

namespace {

constexpr int MessageCloseColumn = 55;
constexpr int AmountCloseColumn = 26;

void writeMessageRow(Console& console, int number, const std::string& text) {
  console.writeText(std::string("Message line ") + static_cast<char>('0' + number) + ":    [");
  console.clearToLineEnd();
  console.setForeground(Colour::LightGreen);
  // A line read from a file may hold line feeds and other controls; as controls they would
  // carry the value out of its field and could scroll the work window, frames and all.
  console.writeGlyphs(text);
  console.setForeground(Colour::LightCyan);
  console.moveCursor(MessageCloseColumn, number);
  console.writeText("]");
  console.writeLine();
}

void writeNumberRow(Console& console, const char* label, long value) {
  console.writeText(label);
  console.setForeground(Colour::LightGreen);
  console.writeText(std::to_string(value));
  console.setForeground(Colour::LightCyan);
  console.clearToLineEnd();
  console.writeText("]");
  console.writeLine();
}

// A menu text with a second command key and its text beside it.
void writeMenuLine(Console& console, const char* text, const char* key, const char* keyText) {
  console.writeText(text);
  console.setForeground(Colour::Yellow);
  console.writeText(key);
  console.setForeground(Colour::LightCyan);
  console.writeText(keyText);
  console.writeLine();
}

}  // namespace

void writeMenuLines(Console& console) {
  writeMenuLine(console, "Test printer and align labels.   ", "L. ", "Load messages.");
  writeMenuLine(console, "Print labels                     ", "S. ", "Save messages.");
  console.writeText("Quit and exit to DOS");
  console.writeLine();
}

void refreshFields(Console& console, const LabelJob& job) {
  console.moveCursor(1, 1);
  console.setForeground(Colour::LightCyan);
  for (int n = 1; n <= MessageLineCount; ++n) writeMessageRow(console, n, job.line(n));
  writeNumberRow(console, "Number of columns: [", job.columnCount);
  writeNumberRow(console, "Starting column:   [", job.startColumn);

  console.writeText("Amount to print:   [");
  console.setForeground(Colour::LightGreen);
  console.writeText(std::to_string(job.printAmount));
  console.clearToLineEnd();
  console.setForeground(Colour::LightCyan);
  console.moveCursor(AmountCloseColumn, 8);
  console.writeText("]");
  console.writeLine();

  console.writeText("Assign printer to: [");
  console.setForeground(Colour::LightGreen);
  console.writeText(job.printerName());
  console.clearToLineEnd();
  console.setForeground(Colour::LightCyan);
  console.writeText("]");
  console.writeLine();

  console.writeLine();
  writeMenuLines(console);
}

}  // namespace vt
