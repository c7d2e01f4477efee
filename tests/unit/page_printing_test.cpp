// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "commands/print_commands.h"
#include "commands/print_messages.h"
#include "printing/label_stocks.h"
#include "printing/print_plan.h"
#include "screen/fields.h"
#include "screen/main_screen.h"
#include "screen/status_area.h"
#include "support/print_jobs.h"
#include "support/recorded_pages.h"
#include "support/screen_text.h"
#include "support/test_program.h"
#include "support/test_stocks.h"

namespace vt::test {
namespace {

// Checks how a print request becomes sheets of labels or a refusal on the status rows. The fixture
// sets up a five-line job, puts an in-memory printer at index 0 and makes a recorder the page
// renderer, so nothing leaves the process. Planning tests call planOf, which probes the printer
// and hands the answer to planJob. Command tests run printLabels, printTestPattern or printSheet
// and then read the recorded pages, the printer's counters and the two status rows. Stock, printer
// answers and job must be set before the call under test, because plans and requests are built
// from them at that moment.
struct PagePrintingTest : ::testing::Test {
  PagePrintingTest() {
    drawMainScreen(program.console, program.console.columns());
    refreshFields(program.console, program.job);
    program.printers.targets[0] = &printer;
    program.printers.pageRenderer = &pages;
    program.job.lines = {"ACME LTD", "12 MAIN ST", "SPRINGFIELD", "", "USA"};
  }
  // Assigns the whole settings entry for the printer, so a font set earlier is lost. A test that
  // needs a font sets it after this call.
  void setStock(const std::string& stock, const std::string& offset = "") {
    program.printers.printerSettings[0] = {stock, offset};
  }
  // Trimmed, so a row that holds nothing but blanks compares equal to "".
  std::string messageRow() const { return trimmed(program.workRow(17, 6)); }
  std::string detailRow() const { return trimmed(program.workRow(18, 6)); }
  // The plan of a job on LPT1 as it answers now.
  Expected<PrintPlan, PlanProblem> planOf(const PrintRequest& request) {
    return planJob(program.printers, printer.probe(), request);
  }
  PrintRequest sheetRequest() {
    // The layout is taken from program.job at the call. Changes to the job's columns made
    // afterwards do not reach the request.
    return {.labels = sheet, .layout = layoutOf(program.job), .printer = 0};
  }

  // The constructor stores the addresses of printer and pages in program.printers, so those two
  // have to stay members that live as long as the test body runs.
  TestProgram program;
  SheetLabels sheet{{}, 1, 1};
  TestLabel test;
  MemoryPrinter printer;
  RecordedPages pages;
};

// ---- which printers get pages ----

struct FormCase {
  const char* name;
  PrinterInput input;
  PaperSize paper;
  const char* stock;
  // Expected both for the sheet of labels and for the test label.
  bool pages;
  const char* stockUsed;  // the stock of the pages
};

// Two things decide the form: a named stock, or a printer that takes nothing but pages. Without a
// stock such a printer gets one that suits its paper, avery-5160 on Letter and avery-l7160 on A4.
// A named stock wins over the paper: "Avery-5160" on A4 still gives avery-5160, in the catalogue's
// own spelling.
TEST_F(PagePrintingTest, AStockOrAPrinterThatTakesOnlyPagesGetsPages) {
  const FormCase cases[] = {
      {"a device or raw queue without a stock", PrinterInput::TextOrPages, LetterPaper, "", false,
       ""},
      {"a file without a stock", PrinterInput::Text, LetterPaper, "", false, ""},
      {"a device with a stock", PrinterInput::TextOrPages, LetterPaper, "avery-l7160", true,
       "avery-l7160"},
      {"the stock's name in any case", PrinterInput::Pages, A4Paper, "Avery-5160", true,
       "avery-5160"},
      {"a driver queue on Letter without a stock", PrinterInput::Pages, LetterPaper, "", true,
       "avery-5160"},
      {"a driver queue on A4 without a stock", PrinterInput::Pages, A4Paper, "", true,
       "avery-l7160"},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one fixture, so input, paper and stock are set anew for each row; a value
    // left from the row before would change the plan.
    printer.takes = c.input;
    printer.paper = c.paper;
    setStock(c.stock);
    const Expected<PrintPlan, PlanProblem> plan = planOf(sheetRequest());
    ASSERT_TRUE(plan) << planProblemRows(plan.problem()).message;
    EXPECT_EQ(plan->pages, c.pages);
    // The stock's name counts only in a plan for pages. A plan for text is compared as "",
    // whatever its stock member holds.
    EXPECT_EQ(plan->pages ? plan->stock.name : "", c.stockUsed);
    // The test label has no layout in its request, and still has to come out in the same form as
    // the sheet.
    const Expected<PrintPlan, PlanProblem> testPlan = planOf({.labels = test, .printer = 0});
    ASSERT_TRUE(testPlan);
    EXPECT_EQ(testPlan->pages, c.pages);
  }
}

// Setting and request name different stocks, so the name in the plan shows which one was used.
TEST_F(PagePrintingTest, ARequestsStockTakesThePlaceOfThePrintersOwn) {
  setStock("avery-5160");
  PrintRequest request = sheetRequest();
  request.stock = "avery-l7160";
  const Expected<PrintPlan, PlanProblem> plan = planOf(request);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->stock.name, "avery-l7160");
}

struct RefusedPlan {
  const char* name;
  PrinterInput input;
  const char* stock;
  const char* offset;
  // Both status rows word for word, as planProblemRows makes them from the problem.
  StatusRows problem;
};

// A plan is refused for the test label just as for a sheet of labels. The offset '0,20' can be
// read but is out of range: 20 mm down is more than the 14.5 mm the default stock allows, while 0
// across is within 6.6 mm.
TEST_F(PagePrintingTest, PlansThatCannotBePrintedAreRefusedWithTheirReason) {
  const RefusedPlan cases[] = {
      {"a stock on a file: printer",
       PrinterInput::Text,
       "avery-5160",
       "",
       {"LPT1 is a file: printer, which takes plain text, not pages.",
        "Use pdf:PATH for pages of a stock, or no stock for the text."}},
      {"an offset that is no offset",
       PrinterInput::Pages,
       "",
       "left",
       {"The offset 'left' of LPT1 cannot be read.",
        "Give x,y in mm, or each with in or pt: 1.5,-0.8 or 0.05in,0in."}},
      // 1e308 mm is beyond any number in points; it is told as it was written, not as inf.
      {"an offset beyond any number",
       PrinterInput::Pages,
       "",
       "1e308,1e308",
       {"The offset '1e308,1e308' of LPT1 cannot be read.",
        "Give x,y in mm, or each with in or pt: 1.5,-0.8 or 0.05in,0in."}},
      {"an offset off the default stock's page",
       PrinterInput::Pages,
       "",
       "0,20",
       {"The offset '0,20' of LPT1 moves labels off the page.",
        "It may be -6.6 to 6.6 mm across and -14.5 to 14.5 mm down."}},
  };
  for (const RefusedPlan& c : cases) {
    SCOPED_TRACE(c.name);
    printer.takes = c.input;
    setStock(c.stock, c.offset);
    // The second request leaves out the printer, and the expected rows still speak of LPT1: a
    // request without a printer means the one at index 0.
    for (const PrintRequest& request : {sheetRequest(), PrintRequest{.labels = test}}) {
      const Expected<PrintPlan, PlanProblem> plan = planOf(request);
      ASSERT_FALSE(plan);
      const StatusRows rows = planProblemRows(plan.problem());
      EXPECT_EQ(rows.message, c.problem.message);
      EXPECT_EQ(rows.detail, c.problem.detail);
    }
  }
}

TEST_F(PagePrintingTest, AStockThatCannotBeHadIsShownOnBothStatusRows) {
  setStock("no-such-stock");
  const Expected<PrintPlan, PlanProblem> plan = planOf(sheetRequest());
  ASSERT_FALSE(plan);
  EXPECT_EQ(plan.problem(), (PlanProblem{UnknownStock{"no-such-stock", ""}}));
  const std::string message = planProblemRows(plan.problem()).message;
  // Taken before the command runs. If a long message made the window scroll, this row would hold
  // other text afterwards.
  const std::string frame = program.console.rowText(24);
  EXPECT_FALSE(printLabels(program.ctx).succeeded());
  // The catalogue's message is longer than two rows: its first clause, then what follows
  // as far as the detail row goes, and the window has not scrolled.
  EXPECT_EQ(messageRow(), "unknown label stock 'no-such-stock'");
  // The first clause, "unknown label stock 'no-such-stock'", is 35 characters, and two more
  // separate it from what follows. So the detail row starts at character 37 of the full message
  // and shows at most 68 characters of it.
  EXPECT_EQ(detailRow(), message.substr(37, 68));
  EXPECT_EQ(program.console.rowText(24), frame);
  // The plan is refused before the printer is opened, so there is no job to close or abandon.
  EXPECT_EQ(printer.opens, 0);
}

// A stock of gLabels' templates that cannot be a sheet is not "unknown": the job is told why.
TEST_F(PagePrintingTest, ATemplateStockOfImpossibleGeometryIsNamedWithItsProblem) {
  // Starts from a catalogue stock that works and changes just the name and the label width, so the
  // width alone is to blame. The labels repeat every 66 mm across; at 80 mm wide, neighbours would
  // overlap by 14 mm.
  LabelStock wide = namedStock("avery-l7160");
  wide.name = "acme-wide";
  wide.labelWidth = 80 * Mm;
  program.printers.templates = {wide};
  setStock("acme-wide");
  const Expected<PrintPlan, PlanProblem> plan = planOf(sheetRequest());
  ASSERT_FALSE(plan);
  EXPECT_EQ(
      plan.problem(),
      (PlanProblem{StockNotUsable{"label stock 'acme-wide' of gLabels' templates: labels overlap: "
                                  "pitch across 66 mm is less than the label width 80 mm"}}));
}

// Without a stock the job is text, which has no sheet to start partway down. The flag in the
// problem tells two cases apart: false for the fixture's printer as it stands, true once the
// printer takes nothing but text.
TEST_F(PagePrintingTest, AStartLabelNeedsPages) {
  PrintRequest request = sheetRequest();
  request.startLabel = 4;
  const Expected<PrintPlan, PlanProblem> plan = planOf(request);
  ASSERT_FALSE(plan);
  EXPECT_EQ(plan.problem(), (PlanProblem{StartLabelOnText{0, false}}));
  printer.takes = PrinterInput::Text;
  EXPECT_EQ(planOf(request).problem(), (PlanProblem{StartLabelOnText{0, true}}));
}

// ---- the commands of the full screen ----

TEST_F(PagePrintingTest, PrintLabelsDrawsEveryLabelOnItsSheet) {
  // Two columns from column 2 use columns 2 and 3, and 12 rows of them make 24 labels. The sheet
  // has 10 rows, so 20 labels fill the first page and 4 go to the second.
  setStock("avery-5160");
  program.job.columnCount = 2;
  program.job.startColumn = 2;
  program.job.printAmount = 12;
  EXPECT_TRUE(printLabels(program.ctx).succeeded());

  EXPECT_EQ(printer.openedFormat.kind, JobFormat::Kind::Pdf);
  // The page comes from the stock: the printer is opened, and the document begun, with the Letter
  // sheet of avery-5160.
  EXPECT_EQ(printer.openedFormat.page, LetterPaper);
  EXPECT_EQ(pages.documentTarget, &printer);
  EXPECT_EQ(pages.documentPage, LetterPaper);
  ASSERT_EQ(pages.pages.size(), 2u);  // 24 labels, 20 a sheet in columns 2 and 3
  EXPECT_EQ(pages.pages[0].labels.size(), 20u);
  EXPECT_EQ(pages.pages[1].labels.size(), 4u);
  const LabelStock stock = namedStock("avery-5160");
  // One size is worked out for the label's lines as a whole and used at each place on the sheet.
  const double size = labelFontSize(stock, program.job.lines);
  EXPECT_EQ(pages.pages[0].labels[0].placed, placeLabel(stock, {}, 1, 0, size));
  // placeLabel counts columns and rows from 0. Label 19, the last on the page, is in column 2, row
  // 9, the third column of the tenth row. The fourth label of the next page is in column 2, row 1.
  EXPECT_EQ(pages.pages[0].labels[19].placed, placeLabel(stock, {}, 2, 9, size));
  EXPECT_EQ(pages.pages[1].labels[3].placed, placeLabel(stock, {}, 2, 1, size));
  for (const RecordedPages::Page& page : pages.pages) {
    EXPECT_TRUE(page.ended);
    EXPECT_TRUE(page.outlines.empty());
    for (const RecordedPages::Label& label : page.labels) EXPECT_EQ(label.lines, program.job.lines);
  }
  // A complete job finishes the document once and closes the printer once; abandon belongs to
  // failed jobs.
  EXPECT_EQ(pages.finishes, 1);
  EXPECT_EQ(printer.closes, 1);
  EXPECT_EQ(printer.abandons, 0);
  EXPECT_EQ(messageRow(), "");
}

// A font the printer's setting names that is not installed: the pages are printed in the one
// fontconfig gives, and the detail row says so once the job is done.
TEST_F(PagePrintingTest, AFontThatIsNotInstalledIsNamedOnTheDetailRow) {
  setStock("avery-5160");
  program.printers.printerSettings[0].font = "Nope Sans";
  EXPECT_TRUE(printLabels(program.ctx).succeeded());
  // This first job runs with the recorder's own answer about the font, so the row has to stay
  // empty even though the setting names one.
  EXPECT_EQ(detailRow(), "") << "an installed font is not named";
  // The false says that the font asked for was not found; the name is that of the font used in its
  // place.
  pages.foundFont = FontFound{"DejaVu Sans", false};
  EXPECT_TRUE(printLabels(program.ctx).succeeded());
  // The document is still begun with the font from the setting. The substitute shows up in the
  // detail row alone.
  EXPECT_EQ(pages.documentStyle.font, "Nope Sans");
  EXPECT_EQ(detailRow(), "font 'Nope Sans' not installed, pages in DejaVu Sans");
}

// avery-l7160 has 3 columns and 7 rows, which gives 21 outlines on the one page. The printer's
// offset of 1 mm across and -1 mm down moves the label and the outlines alike.
TEST_F(PagePrintingTest, TheTestPageHasTheTestLabelFirstAndEveryLabelsOutline) {
  setStock("avery-l7160", "1,-1");
  program.job.columnCount = 3;  // the layout plays no part in the test
  program.job.startColumn = 5;
  EXPECT_TRUE(printTestPattern(program.ctx).succeeded());

  ASSERT_EQ(pages.pages.size(), 1u);
  const RecordedPages::Page& page = pages.pages[0];
  const LabelStock stock = namedStock("avery-l7160");
  const PageOffset offset{1 * Mm, -1 * Mm};
  LabelLines testLines;
  // The test label's lines are 34 X's each, so its font size is worked out from them and not from
  // the job's address.
  testLines.fill(std::string(34, 'X'));
  const double size = labelFontSize(stock, testLines);
  ASSERT_EQ(page.labels.size(), 1u);
  EXPECT_EQ(page.labels[0].lines, testLines);
  EXPECT_EQ(page.labels[0].placed, placeLabel(stock, offset, 0, 0, size));
  ASSERT_EQ(page.outlines.size(), 21u);
  EXPECT_EQ(page.outlines[0], placeLabel(stock, offset, 0, 0, size));
  // Outlines run row by row. Number 5 is row 1, column 2, since 1 * 3 + 2 = 5, and number 20 is
  // row 6, column 2.
  EXPECT_EQ(page.outlines[5], placeLabel(stock, offset, 2, 1, size));
  EXPECT_EQ(page.outlines[20], placeLabel(stock, offset, 2, 6, size));
  EXPECT_EQ(printer.closes, 1);
}

// Three columns from column 2 end at column 2 + 3 - 1 = 4, one past the stock's last. For three
// columns to be enough, count and start may add up to 4 at most; here they add up to 5.
TEST_F(PagePrintingTest, ARefusedPlanIsShownAtThePrinterCheckAndNothingIsOpened) {
  setStock("avery-5160");
  program.job.columnCount = 3;
  program.job.startColumn = 2;
  // Text already on the detail row must give way to the refusal's own detail.
  showStatusDetail(program.console, "an earlier detail");
  EXPECT_FALSE(printLabels(program.ctx).succeeded());
  EXPECT_EQ(messageRow(), "Columns 2 to 4 do not fit avery-5160, which has 3 columns.");
  EXPECT_EQ(detailRow(), "On it, columns and starting column together are at most 4.");

  // The layout that stopped printLabels is still set, but the test pattern does not use it. This
  // command gets as far as the printer's input and is refused for that.
  printer.takes = PrinterInput::Text;
  EXPECT_FALSE(printTestPattern(program.ctx).succeeded());
  EXPECT_EQ(messageRow(), "LPT1 is a file: printer, which takes plain text, not pages.");
  EXPECT_EQ(printer.opens, 0);
  EXPECT_EQ(pages.documents, 0);
}

// The stock on a text printer would be refused as well. The message shows that the printer's
// readiness is looked at before the plan.
TEST_F(PagePrintingTest, TheReadyCheckComesFirst) {
  setStock("avery-5160");
  printer.takes = PrinterInput::Text;
  printer.statusByte = PrinterStatus::Selected;
  printLabels(program.ctx);
  EXPECT_EQ(messageRow(), "Print not ready.");
}

// The job would be 60 labels on two sheets. It ends at the failing step, and the step's code comes
// back unchanged from printLabels.
TEST_F(PagePrintingTest, AFailedStepStopsTheJobAndReleasesThePrinter) {
  setStock("avery-5160");
  program.job.columnCount = 3;
  program.job.printAmount = 20;
  // beginPage, then the labels: the fifth label fails.
  pages.failingStep = 6;
  pages.stepFailure = 159;
  EXPECT_EQ(printLabels(program.ctx).code, 159);
  EXPECT_EQ(pages.steps, 6);
  // After a failure the document is not finished and the printer is abandoned instead of closed,
  // so half a job is not sent off as a whole one.
  EXPECT_EQ(pages.finishes, 0);
  EXPECT_EQ(printer.closes, 0);
  EXPECT_EQ(printer.abandons, 1);
  EXPECT_EQ(messageRow(), "*** I/O error encountered. Error code 159. ***");

  // Here the failure is at opening, so no document may be begun. The count of documents stays at
  // 1, left from the job above; the steps are set to 0 first so that they show this job alone.
  MemoryPrinter refusing;
  refusing.openResult = 5;
  program.printers.targets[0] = &refusing;
  pages.steps = 0;
  EXPECT_EQ(printTestPattern(program.ctx).code, 5);
  EXPECT_EQ(pages.steps, 0);
  EXPECT_EQ(pages.documents, 1);
}

// The stock makes this a job of pages. With no renderer to draw them the command returns a code
// instead of using the null pointer.
TEST_F(PagePrintingTest, WithoutARendererPagesAreAGeneralFailure) {
  setStock("avery-5160");
  program.printers.pageRenderer = nullptr;
  EXPECT_EQ(printLabels(program.ctx).code, 162);
}

// Progress counts rows of labels, not labels or sheets: 25 rows of three columns are 75 labels on
// three sheets, and the callback hears of 25 steps, from 1 to 25.
TEST_F(PagePrintingTest, ProgressIsToldOncePerRowOfTheJob) {
  setStock("avery-5160");
  program.job.columnCount = 3;
  program.job.printAmount = 25;
  std::vector<int64_t> told;
  EXPECT_EQ(printSheet(program.printers, program.job,
                       [&](Progress progress) {
                         EXPECT_EQ(progress.total, 25);
                         told.push_back(progress.sent);
                         return true;
                       }),
            JobEnd::done());
  ASSERT_EQ(told.size(), 25u);
  EXPECT_EQ(told.front(), 1);
  EXPECT_EQ(told.back(), 25);
}

}  // namespace
}  // namespace vt::test
