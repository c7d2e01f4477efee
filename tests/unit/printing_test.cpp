// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/io_errors.h"
#include "commands/print_commands.h"
#include "printing/printer_check.h"
#include "screen/fields.h"
#include "screen/main_screen.h"
#include "screen/status_area.h"
#include "support/screen_text.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

// The main screen with its fields, as the command loop leaves it.
void showMainScreen(TestProgram& program) {
  drawMainScreen(program.console, program.console.columns());
  refreshFields(program.console, program.job);
}

// GoogleTest builds a new fixture for each test, so counters and received bytes start afresh. The
// first printer target points at the member printer; a test that wants another one puts its own
// MemoryPrinter into the table before it runs a command.
struct PrintingTest : ::testing::Test {
  PrintingTest() {
    showMainScreen(program);
    program.printers.targets[0] = &printer;
    // What earlier commands left in the two status rows.
    showStatus(program.console, "an earlier message");
    showStatusDetail(program.console, "an earlier detail");
  }
  // The rows are read back from the screen rather than from an Outcome, so these helpers show what
  // the operator would see. Trimming makes a cleared row compare equal to the empty string.
  std::string messageRow() const { return trimmed(program.workRow(17, 6)); }
  std::string detailRow() const { return trimmed(program.workRow(18, 6)); }

  TestProgram program;
  MemoryPrinter printer;
};

// ---- the byte streams ----

const std::string TestLabel = std::string(34, 'X') + "\r\n" + std::string(34, 'X') + "\r\n" +
                              std::string(34, 'X') + "\r\n" + std::string(34, 'X') + "\r\n" +
                              std::string(34, 'X') + "\n\r\n";

// One label sheet job and the size of the stream it must give. The first three numbers and the
// lines go into the job; the last two are worked out by hand, independently of the printing code.
struct Layout {
  const char* name;
  int16_t columnCount;
  int16_t startColumn;
  int32_t printAmount;
  std::array<std::string, 5> lines;
  // For the whole job: printAmount * (5 * lineLength + 4 * 2 + 3), since four lines of a row end
  // in two characters and the fifth in three.
  std::size_t totalBytes;
  std::size_t lineLength;  // characters of every printer line before its end
};

// Exactly 34 characters, 26 letters and 8 digits, the full text width of a cell, so padding adds
// nothing to it.
const std::string FullLine = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567";
// The detail row of a check that found no printer and no reason, for LPT1.
const std::string NoPrinterHint = "Set VELLOTAGGER_LPT1, or printer in [LPT1] of the settings file";

// A cell is 36 characters and skipped columns are sent as blank cells, so lineLength is
// (startColumn - 1 + columnCount) * 36. Three columns from column two give (1 + 3) * 36 = 144, and
// a row is 5 * 144 + 8 + 3 = 731 bytes. One column from column nine is as long as nine columns
// from column one: 324.
const Layout Layouts[] = {
    {"start settings, five empty lines", 1, 1, 1, {}, 191, 36},
    {"three columns from column two, two rows",
     3,
     2,
     2,
     {"ACME LTD", "  12 MAIN  ST", "", "SPRINGFIELD", "USA"},
     2 * 731,
     144},
    {"nine columns", 9, 1, 1, {"A", "B", "C", "D", "E"}, 5 * 324 + 4 * 2 + 3, 324},
    {"one column from column nine", 1, 9, 1, {"A", "B", "C", "D", "E"}, 5 * 324 + 4 * 2 + 3, 324},
    {"a 34-character line fills its cell",
     2,
     1,
     3,
     {FullLine, FullLine, "", "", FullLine},
     3 * (5 * 72 + 4 * 2 + 3),
     72},
};

// The printer lines of a stream, each with the end that closes it.
struct PrinterLine {
  std::string text;
  // Empty when the stream stops without a line end, as it may after a failed write.
  std::string end;
};

// Cuts the stream at each line end and keeps that end, so a test can tell the last line of a label
// row from the other four. Joining every text and end again gives the stream unchanged; an empty
// stream gives no lines.
std::vector<PrinterLine> splitPrinterLines(const std::string& stream) {
  std::vector<PrinterLine> lines;
  std::size_t at = 0;
  while (at < stream.size()) {
    const std::size_t end = stream.find_first_of("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back({stream.substr(at), ""});
      break;
    }
    // The three-character end has to be recognised as a whole. Taken character by character,
    // "\n\r\n" would close one line at "\n" and then add an empty line ended by "\r\n", giving six
    // lines per row instead of five. Near the end of the stream compare() looks only at what is
    // left, so a shorter rest simply does not match.
    const bool labelEnd = stream.compare(end, 3, "\n\r\n") == 0;
    const bool lineEnd = stream.compare(end, 2, "\r\n") == 0;
    const std::size_t endLength = labelEnd ? 3 : lineEnd ? 2 : 1;
    lines.push_back({stream.substr(at, end - at), stream.substr(end, endLength)});
    at = end + endLength;
  }
  return lines;
}

// Takes at most 34 characters: the subtraction is unsigned, so a longer line would wrap to a huge
// count.
std::string padded(const std::string& line) {
  return line + std::string(34 - line.size(), ' ');
}

TEST_F(PrintingTest, StartSettingsWithEmptyLinesSendFiveBlankCellsAndOneEmptyLine) {
  printLabels(program.ctx);
  const std::string cell(36, ' ');
  EXPECT_EQ(printer.received,
            cell + "\r\n" + cell + "\r\n" + cell + "\r\n" + cell + "\r\n" + cell + "\n\r\n");
}

TEST_F(PrintingTest, LabelSheetLayouts) {
  for (const Layout& layout : Layouts) {
    SCOPED_TRACE(layout.name);
    MemoryPrinter sheet;
    program.printers.targets[0] = &sheet;
    program.job.columnCount = layout.columnCount;
    program.job.startColumn = layout.startColumn;
    program.job.printAmount = layout.printAmount;
    program.job.lines = layout.lines;
    printLabels(program.ctx);

    EXPECT_EQ(sheet.received.size(), layout.totalBytes);
    const std::vector<PrinterLine> lines = splitPrinterLines(sheet.received);
    // Five printer lines for each row of labels. This is an ASSERT because the loop below would
    // otherwise compare lines of the wrong rows.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(5 * layout.printAmount));
    const std::string blankCells(36 * static_cast<std::size_t>(layout.startColumn - 1), ' ');
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::size_t n = i % 5;
      SCOPED_TRACE("printer line " + std::to_string(i + 1));
      EXPECT_EQ(lines[i].end, n == 4 ? "\n\r\n" : "\r\n");
      // Must stop the test on a mismatch: substr() below throws when its start lies beyond the end
      // of a shorter line.
      ASSERT_EQ(lines[i].text.size(), layout.lineLength);
      EXPECT_EQ(lines[i].text.substr(0, blankCells.size()), blankCells);
      // Steps over the printed cells only. With three columns from column two, at is 36, 72 and
      // 108; each cell is the line padded to 34 plus a gap of two blanks.
      for (std::size_t at = blankCells.size(); at < layout.lineLength; at += 36) {
        EXPECT_EQ(lines[i].text.substr(at, 36), padded(layout.lines[n]) + "  ");
      }
    }
    EXPECT_EQ(sheet.closes, 1);
    EXPECT_EQ(sheet.abandons, 0);
  }
}

TEST_F(PrintingTest, TestLabelIsTheSameWhateverTheLayout) {
  for (const Layout& layout : Layouts) {
    SCOPED_TRACE(layout.name);
    MemoryPrinter test;
    program.printers.targets[0] = &test;
    program.job.columnCount = layout.columnCount;
    program.job.startColumn = layout.startColumn;
    program.job.printAmount = layout.printAmount;
    program.job.lines = layout.lines;
    printTestPattern(program.ctx);
    // Four lines of 34 + 2 bytes and a last one of 34 + 3: 144 + 37 = 181.
    EXPECT_EQ(test.received.size(), 181u);
    EXPECT_EQ(test.received, TestLabel);
    EXPECT_EQ(test.closes, 1);
  }
}

// Each label holds six line feeds, four in the ordinary ends and two in the last, so the second
// label starts six lines below the first. The printer is opened and closed once per command.
TEST_F(PrintingTest, TwoTestsInARowPrintTwoLabelsSixLinesApart) {
  printTestPattern(program.ctx);
  printTestPattern(program.ctx);
  EXPECT_EQ(printer.received, TestLabel + TestLabel);
  EXPECT_EQ(printer.opens, 2);
  EXPECT_EQ(printer.closes, 2);
}

// 99999 does not fit in 16 bits, so a row counter that narrow would fail here. Each printer line
// is one write, which makes 499995 writes.
TEST_F(PrintingTest, LargestAmountPrintsEveryRow) {
  program.job.printAmount = 99999;
  printLabels(program.ctx);
  EXPECT_EQ(printer.received.size(), 99999u * 191u);
  EXPECT_EQ(printer.writes, 99999 * 5);
}

TEST_F(PrintingTest, OutputGoesToTheTargetOfPrinterName) {
  MemoryPrinter second;
  program.printers.targets[1] = &second;
  // The job's printer number counts from zero and indexes the targets, so 1 selects the second.
  program.job.printer = 1;
  printTestPattern(program.ctx);
  EXPECT_EQ(second.received, TestLabel);
  EXPECT_EQ(printer.opens, 0);
}

TEST_F(PrintingTest, SuccessfulRunClearsTheMessageRowOnly) {
  for (auto command : {printTestPattern, printLabels}) {
    // Both rows are filled again on each pass, because the command before has already cleared the
    // message row.
    showStatus(program.console, "an earlier message");
    showStatusDetail(program.console, "an earlier detail");
    EXPECT_TRUE(command(program.ctx).succeeded());
    EXPECT_EQ(messageRow(), "");
    EXPECT_EQ(detailRow(), "an earlier detail");
  }
}

// ---- the printer check ----

struct StatusCase {
  uint8_t status;
  bool passes;
  const char* message;  // row 17 after the check
};

// 0x91 differs from 0x90 in the lowest bit alone and still passes. 0x10 and 0x80 each have one of
// the two bits of 0x90 and fail. Adding 0x20 (0xB0) gives the paper text, adding 0x08 (0x98) gives
// not ready, and with both (0xB8) not ready wins.
const StatusCase StatusCases[] = {
    {0x90, true, ""},
    {0x91, true, ""},
    {0x10, false, "Print not ready."},
    {0x80, false, "Print not ready."},
    {0x98, false, "Print not ready."},
    {0xB8, false, "Print not ready."},
    {0xB0, false, "Printer is out of labels or papers."},
    {0x00, false, "Print not ready."},
};

TEST_F(PrintingTest, CheckGoesByTheStatusBits) {
  for (const StatusCase& c : StatusCases) {
    SCOPED_TRACE(testing::Message() << "status 0x" << std::hex << int(c.status));
    MemoryPrinter checked;
    checked.statusByte = c.status;
    program.printers.targets[0] = &checked;
    showStatus(program.console, "an earlier message");
    showStatusDetail(program.console, "an earlier detail");
    // Taken before the check, to show that it leaves the field row alone.
    const std::string fieldRow = program.workRow(1);

    const Outcome outcome = checkPrinter(program.ctx, JobKind::Sheet);
    EXPECT_EQ(outcome.succeeded(), c.passes);
    EXPECT_EQ(messageRow(), c.message);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(detailRow(), "an earlier detail");
    EXPECT_EQ(program.workRow(1), fieldRow);
    EXPECT_EQ(checked.probes, 1) << "asked once";
    EXPECT_EQ(checked.opens, 0);
  }
}

// Each printer is asked once, the job's first and the others to count them. The detail row
// says which variable sets the job's printer up.
TEST_F(PrintingTest, NoInstalledPrinterIsReportedAfterOneProbeOfEach) {
  printer.isPresent = false;
  MemoryPrinter absent;
  absent.isPresent = false;
  program.printers.targets[2] = &absent;
  for (auto command : {printTestPattern, printLabels}) {
    EXPECT_EQ(command(program.ctx).message, "There are NO printer(s) installed!");
    EXPECT_EQ(messageRow(), "There are NO printer(s) installed!");
    EXPECT_EQ(detailRow(), NoPrinterHint);
  }
  // Two commands ran, each with one check, so every printer was asked twice in all.
  EXPECT_EQ(printer.probes, 2);
  EXPECT_EQ(absent.probes, 2);
  EXPECT_EQ(printer.opens + absent.opens, 0);
}

// A printer named in the environment whose module cannot be loaded says why on the detail
// row, cut so that it stays on that row; so does one that is not ready. A printer that is
// not there and says nothing was never set up: the row says which variable does that.
TEST_F(PrintingTest, AbsentPrinterSaysWhyOnTheDetailRow) {
  // 109 characters, longer than the 68 the detail row takes from column 6; the cut falls inside
  // the word "shared".
  const std::string longReason =
      "the printing module cannot be loaded: libcups.so.2: cannot open shared object file: "
      "No such file or directory";
  struct Case {
    bool present;
    std::string reason;
    const char* message;
    std::string detail;
  };
  const Case cases[] = {
      {false, "the printing module is not installed", "There are NO printer(s) installed!",
       "the printing module is not installed"},
      {false, longReason, "There are NO printer(s) installed!", longReason.substr(0, 68)},
      {true, "the printing module is not installed", "Print not ready.",
       "the printing module is not installed"},
      {true, "connection refused by 10.0.0.5:631", "Print not ready.",
       "connection refused by 10.0.0.5:631"},
      {true, "", "Print not ready.", "an earlier detail"},
      {false, "", "There are NO printer(s) installed!", NoPrinterHint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // A new program for each case, so no row keeps text from the case before.
    TestProgram run;
    showMainScreen(run);
    MemoryPrinter absent;
    absent.isPresent = c.present;
    // With this status a present printer is not ready, which leads the cases with present set to
    // the second message.
    absent.statusByte = 0;
    absent.reason = c.reason;
    run.printers.targets[0] = &absent;
    showStatusDetail(run.console, "an earlier detail");
    // The row at the bottom of the work window, kept to show that a long reason does not run over
    // into it.
    const std::string frameRow = run.console.rowText(WorkWindowBottom);
    EXPECT_EQ(printLabels(run.ctx).message, c.message);
    EXPECT_EQ(trimmed(run.workRow(17, 6)), c.message);
    EXPECT_EQ(trimmed(run.workRow(18, 6)), c.detail);
    EXPECT_EQ(run.console.rowText(WorkWindowBottom), frameRow);
  }
}

TEST_F(PrintingTest, OneAdapterAndPrinterThreeGoesByPrinterThreesStatus) {
  MemoryPrinter third;  // not counted as installed, but it answers for printer number 2
  third.isPresent = false;
  program.printers.targets[2] = &third;
  program.job.printer = 2;
  for (uint8_t status : {uint8_t{0x90}, uint8_t{0x10}}) {
    third.statusByte = status;
    EXPECT_EQ(checkPrinter(program.ctx, JobKind::Sheet).succeeded(), status == 0x90);
  }
  EXPECT_EQ(printer.probes, 2) << "asked only whether it is there";
  EXPECT_EQ(third.probes, 2);
}

TEST_F(PrintingTest, EachCommandHasItsOwnPaperText) {
  printer.statusByte = 0xB0;
  EXPECT_EQ(printTestPattern(program.ctx).message, "Printer is out of labels.");
  EXPECT_EQ(messageRow(), "Printer is out of labels.");
  EXPECT_EQ(printLabels(program.ctx).message, "Printer is out of labels or papers.");
  EXPECT_EQ(messageRow(), "Printer is out of labels or papers.");
  EXPECT_EQ(printer.opens, 0);
  EXPECT_EQ(printer.received, "");
}

// ---- a failure while printing ----

struct FailureCase {
  const char* name;
  int openResult;
  // Number of the write that fails, counted from 1; 0 for none.
  int failingWrite;
  int closeResult;
  int code;
  int linesSent;
  // Writes attempted, the failing one included, so one more than linesSent when a write fails.
  int writes;
  const char* reportText;  // the second row of the I/O error report
};

// A row takes five writes, so write 7 is the second line of the second row: six lines have arrived
// and seven writes were tried. In the close case both rows, ten lines, are sent before the
// failure.
const FailureCase FailureCases[] = {
    {"open fails", 5, 0, 0, 5, 0, 0, "File access denied for intended operation"},
    {"first write fails", 0, 1, 0, 159, 0, 1, "Printer is out of paper"},
    {"write in the second row fails", 0, 7, 0, 160, 6, 7, "Error in writing to disk"},
    {"close fails", 0, 0, 162, 162, 10, 10, "General hardware failure"},
};

TEST_F(PrintingTest, FailureStopsTheOutputReleasesThePrinterAndIsReported) {
  for (const FailureCase& c : FailureCases) {
    SCOPED_TRACE(c.name);
    TestProgram run;
    showMainScreen(run);
    MemoryPrinter failing;
    run.printers.targets[0] = &failing;
    failing.openResult = c.openResult;
    failing.failingWrite = c.failingWrite;
    failing.writeFailure = c.code;
    failing.closeResult = c.closeResult;
    // The close case needs a job that runs to its end, so it is short. The others ask for the
    // largest amount, where output that went on after the failure would show in the counts.
    run.job.printAmount = c.closeResult ? 2 : 99999;
    showStatusDetail(run.console, "an earlier detail");
    const Outcome outcome = printLabels(run.ctx);
    EXPECT_EQ(outcome.code, c.code);
    // The outcome carries only the code; the text of the report is on the screen.
    EXPECT_EQ(outcome.message, "");

    EXPECT_EQ(splitPrinterLines(failing.received).size(), static_cast<std::size_t>(c.linesSent));
    EXPECT_EQ(failing.writes, c.writes) << "nothing is sent after the failed step";
    // The printer is released by abandon after each kind of failure, even when open failed or
    // close was already tried.
    EXPECT_EQ(failing.abandons, 1);
    EXPECT_EQ(failing.closes, c.closeResult ? 1 : 0);

    // The screen shows the I/O error report for the target's code, with one bell.
    EXPECT_EQ(trimmed(run.workRow(17, 6)),
              "*** I/O error encountered. Error code " + std::to_string(c.code) + ". ***");
    EXPECT_EQ(trimmed(run.workRow(18, 6)), std::string("*** ") + c.reportText + ". ***");
    EXPECT_EQ(run.device.bells, 1);
  }
}

TEST_F(PrintingTest, FailedTestLabelStopsAtTheFailedLine) {
  printer.failingWrite = 3;
  EXPECT_EQ(printTestPattern(program.ctx).code, 160);
  // Two lines of 36 bytes got through before the third write failed, and nothing of the third line
  // was kept.
  EXPECT_EQ(printer.received, TestLabel.substr(0, 2 * 36));
  EXPECT_EQ(printer.writes, 3);
  EXPECT_EQ(printer.abandons, 1);
  EXPECT_EQ(printer.closes, 0);
}

}  // namespace
}  // namespace vt::test
