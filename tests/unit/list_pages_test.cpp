// SPDX-License-Identifier: MIT
// An address list's labels as pages: where each label goes, as a recording renderer keeps it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "printing/label_pages.h"
#include "printing/page_layout.h"
#include "printing/print_job.h"
#include "support/memory_printers.h"
#include "support/print_jobs.h"
#include "support/recorded_pages.h"
#include "support/test_stocks.h"

namespace vt::test {
namespace {

// Sends labels through LabelPages into a MemoryPrinter and a RecordedPages, then compares what
// those two kept with the expected sheet positions, font sizes and end of the document. A plan
// names the stock and the start label, and RecordedList ties plan, printer and pages to one
// output. An output is opened first, then takes its labels one by one, and ends with either finish
// or abandon. One test goes through runPrintJob instead, so that the font size is the one the job
// itself picks.
LabelLines customer(int number) {
  const std::string n = std::to_string(number);
  return {"Customer" + n, n + "-Main-Street", "", "", ""};
}

// The plan of a job on a stock from a start label, as the batch options give it.
PrintPlan planOn(const std::string& stockName, int columns, int startColumn, int startLabel) {
  PrintPlan plan;
  plan.pages = true;
  plan.stock = namedStock(stockName);
  // fillSheets takes the start column before the number of columns, the reverse of this function's
  // own parameters. All are plain ints, so a swap would compile unnoticed.
  plan.fill = *fillSheets(plan.stock, startColumn, columns, startLabel);
  return plan;
}

// A list's pages on the plan, each label at the size of a full line.
struct RecordedList {
  // Members are built in the order they are declared, so output has to stay last: it is given the
  // addresses of printer and pages and reads the plan member, not the constructor's argument.
  explicit RecordedList(const PrintPlan& jobPlan)
      : plan(jobPlan), output(&printer, &pages, plan, labelFontSize(plan.stock, widestLabel())) {}
  MemoryPrinter printer;
  RecordedPages pages;
  PrintPlan plan;
  LabelPages output;
};

TEST(LabelPages, ThirtyOneRecordsOnAvery5160FromStartLabel5) {
  RecordedList run(planOn("avery-5160", 3, 1, 5));
  LabelPages& output = run.output;
  ASSERT_EQ(output.open(), 0);
  for (int record = 1; record <= 31; ++record) ASSERT_EQ(output.add(customer(record)), 0);
  ASSERT_EQ(output.finish(), 0);

  EXPECT_EQ(run.printer.openedFormat.kind, JobFormat::Kind::Pdf);
  EXPECT_EQ(run.pages.documentPage, LetterPaper);
  ASSERT_EQ(run.pages.pages.size(), 2u);
  EXPECT_EQ(run.pages.pages[0].labels.size(), 26u) << "labels 5 to 30 of the first sheet";
  EXPECT_EQ(run.pages.pages[1].labels.size(), 5u) << "the next sheet from its first label";
  // The first label's size is the measure for all 31 records on both sheets, so a size chosen anew
  // for a label or a page would show.
  const double fontSize = run.pages.pages[0].labels[0].placed.fontSize;
  for (int record = 1; record <= 31; ++record) {
    SCOPED_TRACE(record);
    // Record 1 goes to place 4, which is column 1 of row 1 counted from 0 (4 % 3 and 4 / 3).
    // Record 26 takes place 29, the last of the sheet, and record 27 starts the next one at place
    // 0.
    const int sheetLabel = record <= 26 ? record + 3 : record - 27;  // from 0, across then down
    const auto& page = run.pages.pages[record <= 26 ? 0 : 1];
    const auto& drawn =
        page.labels[static_cast<std::size_t>(record <= 26 ? record - 1 : record - 27)];
    EXPECT_EQ(drawn.lines, customer(record));
    EXPECT_EQ(drawn.placed,
              placeLabel(run.plan.stock, {}, sheetLabel % 3, sheetLabel / 3, fontSize));
  }
  EXPECT_TRUE(run.pages.pages[0].ended && run.pages.pages[1].ended);
  EXPECT_EQ(run.pages.finishes, 1);
  EXPECT_EQ(run.printer.closes, 1);
}

// The labels of a list are not known before they are printed: the labels of one list look
// alike.
TEST(LabelPages, EveryLabelOfAListHasTheSizeAtWhichAFullLineFits) {
  MemoryPrinter printer;
  MemoryPrinterPorts printers;
  RecordedPages pages;
  printers.targets[0] = &printer;
  printers.pageRenderer = &pages;
  GivenLabels list({{"Ada"}, {std::string(MessageWidth, 'W')}});
  RecordingObserver observer;
  runPrintJob(printers, {.labels = list, .layout = {1, 2}, .printer = 0, .stock = "avery-l7160"},
              observer);
  ASSERT_EQ(endOf(observer), JobEnd::done());
  LabelLines widest;
  // All the lines are filled, not just one, so the size worked out from them fits any label whose
  // lines keep to MessageWidth.
  widest.fill(std::string(MessageWidth, 'X'));
  const LabelStock stock = namedStock("avery-l7160");
  const double fullLine = labelFontSize(stock, widest);
  ASSERT_EQ(pages.pages.size(), 1u);
  ASSERT_EQ(pages.pages[0].labels.size(), 2u);
  for (const RecordedPages::Label& label : pages.pages[0].labels)
    EXPECT_EQ(label.placed.fontSize, fullLine);
  EXPECT_LT(fullLine, labelFontSize(stock, {"Ada"})) << "a short label alone is larger";
}

TEST(LabelPages, AFailedStepStopsTheOutputAndAnAbandonedListSendsNoDocument) {
  RecordedList failing(planOn("avery-5160", 3, 1, 1));
  // One step comes before the first label, so the three labels are steps 2, 3 and 4.
  failing.pages.failingStep = 4;  // the third label
  LabelPages& output = failing.output;
  ASSERT_EQ(output.open(), 0);
  EXPECT_EQ(output.add(customer(1)), 0);
  EXPECT_EQ(output.add(customer(2)), 0);
  EXPECT_EQ(output.add(customer(3)), 160);
  EXPECT_EQ(output.add(customer(4)), 160) << "nothing more is drawn";
  // The failed step's code is kept and comes back from the later calls too. By the end of finish
  // the document has been given up once and not closed.
  EXPECT_EQ(output.finish(), 160);
  EXPECT_EQ(failing.pages.finishes, 0);
  EXPECT_EQ(failing.printer.closes, 0);
  EXPECT_EQ(failing.printer.abandons, 1);

  RecordedList abandoned(planOn("avery-5160", 3, 1, 1));
  LabelPages& list = abandoned.output;
  ASSERT_EQ(list.open(), 0);
  ASSERT_EQ(list.add(customer(1)), 0);
  list.abandon();
  EXPECT_EQ(abandoned.pages.finishes, 0);
  EXPECT_EQ(abandoned.printer.closes, 0);
  EXPECT_EQ(abandoned.printer.abandons, 1);
}

}  // namespace
}  // namespace vt::test
