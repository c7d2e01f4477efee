// SPDX-License-Identifier: MIT
#include "input/settings_entry.h"

#include "input/keys.h"
#include "screen/colours.h"
#include "screen/fields.h"
#include "screen/status_area.h"

namespace vt {

namespace {

// Columns and rows here are 1-based within the console's window.
constexpr int EntryColumn = 21;
constexpr int PrinterRow = 9;
constexpr int PrinterBracketColumn = 25;

constexpr char MustEnterNumber[] = "You MUST enter a number.";
constexpr char OnlyNumeric[] = "Use ONLY numeric characters.";

// Ties a setting to its place on the screen. The bracket column less EntryColumn is the number of
// cells between the brackets: 22 - 21 leaves one digit, 26 - 21 leaves five.
struct NumericEntry {
  NumericSetting setting;
  int row;
  int bracketColumn;
};

constexpr NumericEntry ColumnCountEntry{NumericSetting::ColumnCount, 6, 22};
constexpr NumericEntry StartColumnEntry{NumericSetting::StartColumn, 7, 22};
constexpr NumericEntry PrintAmountEntry{NumericSetting::PrintAmount, 8, 26};

std::string_view outOfRangeMessage(NumericSetting setting) {
  switch (setting) {
    case NumericSetting::ColumnCount:
      return "The MAXIMUM column allowed is 9.";
    case NumericSetting::StartColumn:
      return "The HIGHEST starting column allowed is 9.";
    case NumericSetting::PrintAmount:
      return "The MAXIMUM amount allowed is 99999 and the MINIMUM is 1.";
  }
  // Reached only by a value outside the enumeration; a new setting needs its own case above.
  return {};
}

// The two column settings are judged together, so a new column count can be refused because of the
// start column already in the job.
bool settingAccepted(NumericSetting setting, const LabelJob& job) {
  if (setting == NumericSetting::PrintAmount) return amountFits(job.printAmount);
  return columnsFit(job.columnCount, job.startColumn);
}

// Stores into the job at once, before the acceptance test; the old value is gone even if the new
// one is refused.
EntryStatus readSetting(Console& console, LabelJob& job, NumericSetting setting) {
  switch (setting) {
    case NumericSetting::ColumnCount:
      return readIntegerField(console, job.columnCount);
    case NumericSetting::StartColumn:
      return readIntegerField(console, job.startColumn);
    case NumericSetting::PrintAmount:
      return readAmountField(console, job.printAmount);
  }
  return EntryStatus::Empty;
}

// The echo of a long line would wrap onto the rows below, over their labels, where nothing
// redraws it: while it lives, the console's window is the entry's row from the field on.
// The cursor keeps its place on the screen when the window is put back.
class EntryRowWindow {
 public:
  EntryRowWindow(Console& console, int row)
      : console_(console),
        left_(console.windowLeft()),
        top_(console.windowTop()),
        right_(left_ + console.windowWidth() - 1),
        bottom_(top_ + console.windowHeight() - 1) {
    // Window edges are screen coordinates while row and EntryColumn count from 1 inside the
    // window, hence the - 1. With the window's left edge at 1 the entry starts at screen column
    // 21.
    console.setWindow(left_ + EntryColumn - 1, top_ + row - 1, right_, top_ + row - 1);
  }
  // The cursor is read in screen coordinates before the window changes, then converted to the
  // restored window: with left_ at 5, screen column 30 becomes column 26.
  ~EntryRowWindow() {
    const int x = console_.screenCursorX();
    const int y = console_.screenCursorY();
    console_.setWindow(left_, top_, right_, bottom_);
    console_.moveCursor(x - left_ + 1, y - top_ + 1);
  }
  // A copy would put the window back a second time, so copying is ruled out.
  EntryRowWindow(const EntryRowWindow&) = delete;
  EntryRowWindow& operator=(const EntryRowWindow&) = delete;

 private:
  Console& console_;
  const int left_, top_, right_, bottom_;
};

// Blanks the old value and draws the closing bracket; typing then starts in light green.
void drawEntryArea(Console& console, int row, int bracketColumn) {
  // Clearing reaches to the end of the row, so it also removes whatever an earlier attempt echoed
  // past the bracket; the bracket has to be drawn after it.
  console.moveCursor(EntryColumn, row);
  console.clearToLineEnd();
  console.moveCursor(bracketColumn, row);
  console.setForeground(Colour::LightCyan);
  console.writeText("]");
  console.setForeground(Colour::LightGreen);
  console.moveCursor(EntryColumn, row);
}

// The loop tests the value stored in the job and not the status, since a lone "0" counts as Taken
// yet fits no setting. The end of the keys also stops it, as no further attempt could be read.
void enterNumericSetting(Console& console, LabelJob& job, const NumericEntry& entry) {
  setCursorVisible(console, true);
  do {
    drawEntryArea(console, entry.row, entry.bracketColumn);
    EntryStatus status = EntryStatus::Empty;
    {
      // This scope must close before showStatus runs: the message belongs to the full window, not
      // to the one-row window used for typing.
      const EntryRowWindow entryRow(console, entry.row);
      status = readSetting(console, job, entry.setting);
    }
    std::string_view message = entryMessage(entry.setting, status);
    if (!message.empty()) showStatus(console, message);
  } while (!settingAccepted(entry.setting, job) && !console.inputEnded());
  // Removes the message a refused attempt left behind once the loop is over.
  clearStatusMessage(console);
  setCursorVisible(console, false);
  refreshFields(console, job);
}

}  // namespace

// The views returned refer to constant text, so they stay valid for the whole run.
std::string_view entryMessage(NumericSetting setting, EntryStatus status) {
  switch (status) {
    case EntryStatus::OutOfRange:
      return outOfRangeMessage(setting);
    case EntryStatus::Empty:
      return MustEnterNumber;
    case EntryStatus::NotANumber:
      return OnlyNumeric;
    case EntryStatus::Taken:
      break;
  }
  return {};
}

// Each limit is needed beside the sum: 4 and 6 fit, 5 and 6 exceed the sum, and 10 and 0 meet the
// sum but break both ranges.
bool columnsFit(int columnCount, int startColumn) {
  return columnCount >= 1 && columnCount <= IntegerFieldMaximum && startColumn >= 1 &&
         startColumn <= IntegerFieldMaximum && columnCount + startColumn <= MaximumColumnSum;
}

bool amountFits(int32_t amount) {
  return amount >= 1 && amount <= AmountFieldMaximum;
}

// Works on a copy of the job, so nothing is changed by asking. Status and acceptance are separate
// answers: a column count of "4" with start column 7 is Taken with an empty message, yet not
// accepted because 11 exceeds MaximumColumnSum.
NumericVerdict checkNumericEntry(NumericSetting setting, std::string_view entry,
                                 const LabelJob& job) {
  LabelJob after = job;
  JudgedEntry judged;
  if (setting == NumericSetting::PrintAmount) {
    judged = judgeAmountEntry(entry);
    after.printAmount = judged.value;
  } else {
    judged = judgeIntegerEntry(entry);
    int& field = setting == NumericSetting::ColumnCount ? after.columnCount : after.startColumn;
    field = judged.value;
  }
  return {judged.value, judged.status, entryMessage(setting, judged.status),
          settingAccepted(setting, after)};
}

void enterColumnCount(Console& console, LabelJob& job) {
  enterNumericSetting(console, job, ColumnCountEntry);
}
void enterStartColumn(Console& console, LabelJob& job) {
  enterNumericSetting(console, job, StartColumnEntry);
}
void enterPrintAmount(Console& console, LabelJob& job) {
  enterNumericSetting(console, job, PrintAmountEntry);
}

// The typed name is judged as typed, upper-cased; only an accepted one changes the printer.
void enterPrinterPort(Console& console, LabelJob& job) {
  // Unlike the numeric entries, the job is written only after the name is accepted, so a refused
  // name leaves the printer as it was.
  for (;;) {
    drawEntryArea(console, PrinterRow, PrinterBracketColumn);
    setCursorVisible(console, true);
    std::string typed;
    {
      const EntryRowWindow entryRow(console, PrinterRow);
      typed = console.readLine(PrinterNameWidth);
    }
    setCursorVisible(console, false);
    // Checked before the name is judged, so text cut short by the end of the keys never changes
    // the printer.
    if (console.inputEnded()) return;
    if (std::optional<int> printer = printerNumberOf(typed)) {
      job.printer = *printer;
      clearStatus(console);
      refreshFields(console, job);
      return;
    }
    showStatus(console, PrinterOutOfRangeMessage);
    showStatusDetail(console, PrinterHintMessage);
  }
}

}  // namespace vt
