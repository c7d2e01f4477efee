// SPDX-License-Identifier: MIT
#include "printing/label_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "printing/print_job.h"
#include "support/memory_printers.h"
#include "support/print_jobs.h"

namespace vt::test {
namespace {

LabelJob layout(int columns, int startColumn) {
  LabelJob job;
  job.columnCount = columns;
  job.startColumn = startColumn;
  return job;
}

LabelLines labelNumber(int number) {
  const std::string n = std::to_string(number);
  return {"Customer " + n, "  " + n + " Main Street", "", "Springfield " + n,
          std::string(34, static_cast<char>('A' + number % 26))};
}

MemoryPrinterPorts onLpt1(MemoryPrinter& printer) {
  MemoryPrinterPorts printers;
  printers.targets[0] = &printer;
  return printers;
}

// What the label sheet sends for one row of a label, as its five printer lines without
// their line ends.
std::vector<std::string> sheetLines(const LabelLines& label, int columns, int startColumn) {
  MemoryPrinter printer;
  MemoryPrinterPorts printers = onLpt1(printer);
  LabelJob job = layout(columns, startColumn);
  job.lines = label;
  EXPECT_EQ(printSheet(printers, job), JobEnd::done());
  std::vector<std::string> lines;
  std::string& bytes = printer.received;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find_first_of("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = bytes.find_first_not_of("\r\n", end);
  }
  EXPECT_EQ(lines.size(), 5u);
  return lines;
}

// A row of a list put together from the sheet printing of each of its labels alone: the
// first in its own column after the blank ones, the others in column 1, and blank labels
// for the places a short row leaves.
std::string rowFromSheets(const std::vector<LabelLines>& labels, int columns, int startColumn) {
  std::vector<std::string> row = sheetLines(labels[0], 1, startColumn);
  for (int cell = 1; cell < columns; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    const LabelLines label = at < labels.size() ? labels[at] : LabelLines{};
    const std::vector<std::string> more = sheetLines(label, 1, 1);
    for (std::size_t n = 0; n < row.size(); ++n) row[n] += more[n];
  }
  std::string bytes;
  for (std::size_t n = 0; n < row.size(); ++n) bytes += row[n] + (n < 4 ? "\r\n" : "\n\r\n");
  return bytes;
}

// The output takes its target when it is made, so the printer is in place before.
struct ListRun {
  explicit ListRun(const LabelJob& job)
      : printers(onLpt1(printer)), rows(&printer, {job.columnCount, job.startColumn}) {}
  MemoryPrinter printer;
  MemoryPrinterPorts printers;
  LabelRows rows;
};

TEST(LabelRows, EachRowIsWhatTheSheetPrintingSendsForItsLabels) {
  struct Case {
    int columns;
    int startColumn;
    int records;
  } const cases[] = {{3, 2, 7}, {1, 1, 3}, {2, 1, 4}, {9, 1, 10}, {1, 9, 2}, {4, 6, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records in " + std::to_string(c.columns) +
                 " columns from column " + std::to_string(c.startColumn));
    ListRun run(layout(c.columns, c.startColumn));
    ASSERT_EQ(run.rows.open(), 0);
    std::string expected;
    std::vector<LabelLines> row;
    for (int record = 1; record <= c.records; ++record) {
      ASSERT_EQ(run.rows.add(labelNumber(record)), 0);
      row.push_back(labelNumber(record));
      if (static_cast<int>(row.size()) == c.columns || record == c.records) {
        expected += rowFromSheets(row, c.columns, c.startColumn);
        row.clear();
      }
    }
    EXPECT_EQ(run.rows.finish(), 0);
    EXPECT_EQ(run.printer.received, expected);
    EXPECT_EQ(run.printer.closes, 1);
    EXPECT_EQ(run.printer.abandons, 0);
  }
}

TEST(LabelRows, SevenRecordsInThreeColumnsFromColumnTwo) {
  ListRun run(layout(3, 2));
  ASSERT_EQ(run.rows.open(), 0);
  for (int record = 1; record <= 7; ++record) ASSERT_EQ(run.rows.add(labelNumber(record)), 0);
  ASSERT_EQ(run.rows.finish(), 0);
  const std::string& bytes = run.printer.received;
  // Three rows of five printer lines, each line four cells of 36 characters.
  EXPECT_EQ(bytes.size(), 3 * (5 * 144 + 4 * 2 + 3));
  const std::string blankCell(36, ' ');
  // The first line of the last row: the blank column, record 7, two blank cells.
  const std::size_t lastRow = 2 * (5 * 144 + 4 * 2 + 3);
  EXPECT_EQ(bytes.substr(lastRow, 146),
            blankCell + "Customer 7" + std::string(26, ' ') + blankCell + blankCell + "\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "\n\r\n");
}

TEST(LabelRows, TheSameLabelOnFullRowsIsTheLabelSheet) {
  MemoryPrinter sheetPrinter;
  MemoryPrinterPorts sheetPrinters = onLpt1(sheetPrinter);
  LabelJob sheet = layout(3, 2);
  sheet.lines = labelNumber(5);
  sheet.printAmount = 4;
  ASSERT_EQ(printSheet(sheetPrinters, sheet), JobEnd::done());

  ListRun run(layout(3, 2));
  ASSERT_EQ(run.rows.open(), 0);
  for (int record = 1; record <= 12; ++record) ASSERT_EQ(run.rows.add(labelNumber(5)), 0);
  ASSERT_EQ(run.rows.finish(), 0);
  EXPECT_EQ(run.printer.received, sheetPrinter.received);
}

TEST(LabelRows, AFailedWriteStopsTheOutput) {
  ListRun run(layout(2, 1));
  run.printer.failingWrite = 7;  // the second line of the second row
  run.printer.writeFailure = 159;
  ASSERT_EQ(run.rows.open(), 0);
  int code = 0;
  int added = 0;
  while (code == 0 && added < 10) code = run.rows.add(labelNumber(++added)).code;
  EXPECT_EQ(code, 159);
  EXPECT_EQ(added, 4);
  EXPECT_EQ(run.rows.add(labelNumber(5)), 159) << "nothing more goes out";
  EXPECT_EQ(run.printer.writes, 7);
  EXPECT_EQ(run.rows.finish(), 159);
  EXPECT_EQ(run.printer.closes, 0);
  EXPECT_EQ(run.printer.abandons, 1);
}

TEST(LabelRows, AFailedOpenOrAnAbandonedListSendsNothingMore) {
  ListRun failedOpen(layout(1, 1));
  failedOpen.printer.openResult = 5;
  EXPECT_EQ(failedOpen.rows.open(), 5);
  EXPECT_EQ(failedOpen.rows.finish(), 5);
  EXPECT_EQ(failedOpen.printer.writes, 0);

  ListRun abandoned(layout(3, 1));
  ASSERT_EQ(abandoned.rows.open(), 0);
  for (int record = 1; record <= 4; ++record) ASSERT_EQ(abandoned.rows.add(labelNumber(record)), 0);
  abandoned.rows.abandon();
  EXPECT_EQ(abandoned.printer.writes, 5) << "the full row only";
  EXPECT_EQ(abandoned.printer.closes, 0);
  EXPECT_EQ(abandoned.printer.abandons, 1);
}

// A list read from a file, which the job's printer may write into.
class ListFromAFile : public GivenLabels {
 public:
  explicit ListFromAFile(FileIdentity file) : GivenLabels({labelNumber(1)}), file_(file) {}
  std::optional<FileIdentity> inputFile() const override { return file_; }
  bool start() override {
    ++starts;
    return true;
  }
  int starts = 0;

 private:
  FileIdentity file_;
};

// The printer is asked which file it writes into, and one that is the list is refused before
// the list is read or the printer opened: the printer's own or the job's output in its place.
TEST(PrintJobs, APrinterThatWritesIntoTheListIsRefusedBeforeAnythingIsReadOrOpened) {
  const FileIdentity list{8, 1234};
  const struct {
    const char* name;
    std::optional<FileIdentity> printerFile;
    bool asOutput;
    std::optional<PlanProblem> refusal;
  } cases[] = {
      {"the list", list, false, WritesIntoInput{1, false, true}},
      {"the list as the job's output", list, true, WritesIntoInput{1, true, true}},
      {"another file on its device", FileIdentity{8, 1235}, false, std::nullopt},
      {"the same inode on another device", FileIdentity{9, 1234}, false, std::nullopt},
      {"no file", std::nullopt, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPrinter printer;
    printer.file = c.printerFile;
    MemoryPrinterPorts printers;
    printers.targets[1] = &printer;
    ListFromAFile labels(list);
    RecordingObserver observer;
    runPrintJob(printers,
                {.labels = labels, .printer = 1, .output = c.asOutput ? &printer : nullptr},
                observer);
    EXPECT_EQ(observer.refusal, c.refusal);
    EXPECT_EQ(labels.starts, c.refusal ? 0 : 1);
    EXPECT_EQ(printer.opens, c.refusal ? 0 : 1);
  }
}

}  // namespace
}  // namespace vt::test
