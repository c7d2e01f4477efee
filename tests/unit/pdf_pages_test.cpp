// SPDX-License-Identifier: MIT
// Label pages as a person sees them: the PDF the pages module makes, read back with
// poppler's tools.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "printing/page_layout.h"
#include "support/label_block.h"
#include "support/memory_printers.h"
#include "support/pages_module.h"
#include "support/pdf_reading.h"
#include "support/print_jobs.h"
#include "support/test_stocks.h"

namespace vt::test {
namespace {

constexpr double Tolerance = 0.5;  // points: where pdftotext puts a word
// About 0.57 points, a little over two pixels at the 300 dpi the outlines are rendered at.
constexpr double OutlineTolerance = 0.2 * Mm;

// The full screen's code page 437: its last line has box drawing, accents and a control
// character, which shows as its picture.
const LabelLines Address = {"ACME Ltd", "12 Main Street", "Springfield IL 62701", "USA",
                            "\xC9\xCD\xBB \x82t\x82 \x01"};
// The first word of each line of Address, as Unicode.
const char* const FirstWords[] = {"ACME", "12", "Springfield", "USA", "╔═╗"};

// The stocks by name, looked up when a test runs: the table is made before the program's
// own statics are.
struct StockCase {
  const char* name;
  const char* stock;
  const char* offsetSetting;  // VELLOTAGGER_LPT1_OFFSET
  // The same shift as offsetSetting, in points with x first: "-1,0.5" goes with {-1 * Mm, 0.5 *
  // Mm}. The printer gets the text and the expected places come from this value, so the two have
  // to be changed together.
  PageOffset offset;
};

// The shifts differ in x and y, so swapped axes show up. The custom stock still fits its page when
// shifted: its right edge is at 4.65 + 2 + 101.6 + 99.1 = 207.35 of 210 mm.
const StockCase Stocks[] = {
    {"SheetInInches", "avery-5160", "", {}},
    {"SheetInMillimetresShifted", "avery-l7160", "-1,0.5", {-1 * Mm, 0.5 * Mm}},
    {"RollFedNarrowSideFirst", "dymo-99010", "0.5,-1", {0.5 * Mm, -1 * Mm}},
    {"CustomStockShifted",
     "custom:page=a4,grid=2x4,label=99.1x67.7mm,pitch=101.6x67.7mm,origin=4.65x13.1mm,radius=3mm,"
     "margin=3mm",
     "2,1.5",
     {2 * Mm, 1.5 * Mm}},
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of StockCase; without it a failure would show the struct's raw bytes.
void PrintTo(const StockCase& stock, std::ostream* out) {
  *out << stock.name;
}

// Wires a PDF file target into printer slot 0 together with the stock and offset settings of the
// case, so the tests run whole print jobs and then read the file at path.
struct PdfPages : ::testing::TestWithParam<StockCase> {
  PdfPages() : module(testPagesModule()), stock(namedStock(GetParam().stock)) {
    char pattern[] = "/tmp/vellotagger-pdf.XXXXXX";
    // mkdtemp writes the name it chose over the X's, so the pattern has to be a writable array.
    // Each test gets a directory of its own.
    directory = ::mkdtemp(pattern);
    path = directory + "/labels.pdf";
    target = module.pdfFile(path);
    // printers keeps a bare pointer while the fixture owns the target; target is declared before
    // printers and so is destroyed after it.
    printers.targets[0] = target.get();
    printers.printerSettings[0] = {GetParam().stock, GetParam().offsetSetting};
    printers.pageRenderer = &module.renderer();
  }
  ~PdfPages() override { pdf::commandOutput("rm -rf " + pdf::quoted(directory)); }

  // A sheet and one more row of the address, in every column of the stock.
  LabelJob sheetAndARow() const {
    LabelJob job;
    job.lines = Address;
    job.columnCount = stock.columns;
    // One row more than the sheet holds makes a second page: with the 3 columns and 10 rows of
    // avery-5160, 11 rows are 33 labels, 30 on the first page and 3 on the second.
    job.printAmount = stock.rows + 1;
    return job;
  }

  // Uses the offset from the table, not the setting's text, so a setting read wrongly by the job
  // shows up as a misplaced label.
  PlacedLabel labelAt(int column, int row, double fontSize) const {
    return placeLabel(stock, GetParam().offset, column, row, fontSize);
  }

  PagesModule& module;
  const LabelStock stock;
  std::string directory;
  std::string path;
  std::unique_ptr<PrinterTarget> target;
  MemoryPrinterPorts printers;
};

// Whether a word stands where line n of a label of five lines begins.
bool beginsLine(const pdf::Word& word, const PlacedLabel& label, int n) {
  // Distance from the area's edge where the first line lies to line n, across the lines: for n = 2
  // at 10 points, the block's top plus 20 times FontLineHeight.
  const double offset = blockTop(label, MessageLineCount) + n * FontLineHeight * label.fontSize;
  if (label.turned)  // reading down, the first line along the right edge
    return std::abs(word.box.x + word.box.width - (label.text.x + label.text.width - offset)) <
               Tolerance &&
           std::abs(word.box.y - label.text.y) < Tolerance;
  return std::abs(word.box.x - label.text.x) < Tolerance &&
         std::abs(word.box.y - (label.text.y + offset)) < Tolerance;
}

// Needs both the text and the place to match, and counts the matches so that a label drawn twice
// is told from one drawn once. n has to be below the five entries of FirstWords.
int wordsBeginningLine(const std::vector<pdf::Word>& words, const PlacedLabel& label, int n) {
  return static_cast<int>(std::count_if(words.begin(), words.end(), [&](const pdf::Word& word) {
    return word.text == FirstWords[n] && beginsLine(word, label, n);
  }));
}

TEST_P(PdfPages, SheetsHaveTheStocksPageSizeAndEveryLineWhereItsLabelPutsIt) {
  const LabelJob job = sheetAndARow();
  ASSERT_EQ(printSheet(printers, job), JobEnd::done());
  const pdf::Info info = pdf::info(path);
  EXPECT_EQ(info.pages, 2);
  EXPECT_NEAR(info.pageSize.width, stock.page.width, 0.01);
  EXPECT_NEAR(info.pageSize.height, stock.page.height, 0.01);

  // The size follows from the lines as well as the stock, so it has to be worked out from the same
  // Address the job prints.
  const double size = labelFontSize(stock, Address);
  const std::vector<pdf::Word> first = pdf::words(path, 1);
  for (int row = 0; row < stock.rows; ++row)
    for (int column = 0; column < stock.columns; ++column)
      for (int n = 0; n < MessageLineCount; ++n) {
        SCOPED_TRACE("label " + std::to_string(column) + "," + std::to_string(row) + " line " +
                     std::to_string(n + 1));
        EXPECT_EQ(wordsBeginningLine(first, labelAt(column, row, size), n), 1);
      }
  const std::vector<pdf::Word> second = pdf::words(path, 2);
  // Only the extra row is left for the second page, one label to a column; the next check has it
  // start again at the top left label.
  EXPECT_EQ(std::count_if(second.begin(), second.end(),
                          [](const pdf::Word& word) { return word.text == "ACME"; }),
            stock.columns);
  EXPECT_EQ(wordsBeginningLine(second, labelAt(0, 0, size), 0), 1);
  // The bytes of Address's last line as code page 437 has them: C9 CD BB are ╔═╗, 82 is é, and the
  // control character 01 shows as ☺.
  EXPECT_NE(pdf::text(path, 1).find("╔═╗ été ☺"), std::string::npos);
}

TEST_P(PdfPages, EveryInkedPixelFallsInsideALabelsPrintableArea) {
  const LabelJob job = sheetAndARow();
  ASSERT_EQ(printSheet(printers, job), JobEnd::done());
  const double size = labelFontSize(stock, Address);
  const pdf::Picture page = pdf::render(path, 1, 100);
  ASSERT_GT(page.width, 0);
  std::vector<Box> areas;
  for (int row = 0; row < stock.rows; ++row)
    for (int column = 0; column < stock.columns; ++column)
      areas.push_back(labelAt(column, row, size).text);
  // One count for each area, row by row: with three columns, the label at row 1, column 1 is
  // number 4.
  std::vector<int> inked(areas.size(), 0);
  // At 100 dpi this is 0.72 points, added on all four sides of each area.
  const double pixel = 72.0 / page.dpi;  // a glyph's edge may shade the pixel it touches
  int outside = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      // Lighter pixels count as paper, which leaves out the faint shading around glyphs.
      if (page.at(x, y) > 160) continue;
      const double px = page.pointsOf(x), py = page.pointsOf(y);
      const auto in = std::find_if(areas.begin(), areas.end(), [&](const Box& area) {
        return px > area.x - pixel && px < area.x + area.width + pixel && py > area.y - pixel &&
               py < area.y + area.height + pixel;
      });
      if (in == areas.end())
        ++outside;
      else
        ++inked[static_cast<std::size_t>(in - areas.begin())];
    }
  EXPECT_EQ(outside, 0);
  // A page with no ink would pass the check above, so every label has to show some of its own.
  for (std::size_t n = 0; n < inked.size(); ++n) EXPECT_GT(inked[n], 20) << "label " << n;
}

// The darkest spot of a line across an outline, from `from` to `to` points along the
// scanned direction, at `across` points the other way; NAN when nothing is inked there.
double outlineAt(const pdf::Picture& page, bool horizontal, double across, double from, double to) {
  // Takes the average position weighted by ink, which is finer than a pixel: ink 255 at 100.00
  // points and 85 at 100.24 give 100.06.
  double weight = 0, sum = 0;
  const int fixed = page.pixelOf(across);
  const int limit = horizontal ? page.width : page.height;
  // The range is cut to the picture, since a window around an outline near the page's edge may
  // reach past it.
  for (int at = std::max(0, page.pixelOf(from)); at <= std::min(limit - 1, page.pixelOf(to));
       ++at) {
    const int ink = 255 - (horizontal ? page.at(at, fixed) : page.at(fixed, at));
    if (ink < 64) continue;
    weight += ink;
    sum += ink * page.pointsOf(at);
  }
  return weight > 0 ? sum / weight : NAN;
}

std::string oneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

TEST_P(PdfPages, TheTestPageOutlinesEveryLabelWhereTheStockHasIt) {
  ASSERT_EQ(printTestLabel(printers), JobEnd::done());
  EXPECT_EQ(pdf::info(path).pages, 1);
  const pdf::Picture page = pdf::render(path, 1, 300);
  ASSERT_GT(page.width, 0);
  // Wider than OutlineTolerance, so an outline slightly off is found and its distance reported. A
  // lost shift of 0.5 mm is still inside the window but fails the tolerance.
  const double window = 0.8 * Mm;
  int sides = 0;
  for (int row = 0; row < stock.rows; ++row)
    for (int column = 0; column < stock.columns; ++column) {
      const Box edge = labelAt(column, row, 0).edge;
      // Each side is crossed at its middle, away from rounded corners such as the custom stock's
      // of 3 mm.
      const double middleX = edge.x + edge.width / 2, middleY = edge.y + edge.height / 2;
      struct Side {
        // The direction of the scan, not of the side: the left and right sides are crossed
        // horizontally at middleY, the top and bottom vertically at middleX.
        bool horizontal;
        double expected, across, pageEnd;
      };
      for (const Side& side : {Side{true, edge.x, middleY, stock.page.width},
                               Side{true, edge.x + edge.width, middleY, stock.page.width},
                               Side{false, edge.y, middleX, stock.page.height},
                               Side{false, edge.y + edge.height, middleX, stock.page.height}}) {
        if (side.expected < 0 || side.expected > side.pageEnd) continue;  // shifted off
        SCOPED_TRACE("label " + std::to_string(column) + "," + std::to_string(row) + " side at " +
                     std::to_string(side.expected));
        const double found = outlineAt(page, side.horizontal, side.across, side.expected - window,
                                       side.expected + window);
        ASSERT_FALSE(std::isnan(found));
        EXPECT_NEAR(found, side.expected, OutlineTolerance);
        ++sides;
      }
    }
  // Keeps the skipping above from emptying the test: of the 120 sides of avery-5160's 30 labels,
  // at least 60 have to be measured.
  EXPECT_GE(sides, 2 * stock.columns * stock.rows);

  LabelLines testLines;
  testLines.fill(std::string(34, 'X'));
  const PlacedLabel first = labelAt(0, 0, labelFontSize(stock, testLines));
  std::vector<pdf::Word> words = pdf::words(path, 1);
  // The page names its font where the sheet leaves room above or below its labels.
  const std::string caption = "Font: DejaVu Sans Mono, " + oneDecimal(first.fontSize) + " pt";
  // Room means 4 points above the first row or below the last, after the shift. For the custom
  // stock the last row ends at 13.1 + 1.5 + 3 * 67.7 + 67.7 = 285.4 mm, which leaves 11.6 of 297.
  const bool room = stock.originY + GetParam().offset.y >= 4 ||
                    stock.page.height - (stock.originY + GetParam().offset.y +
                                         (stock.rows - 1) * stock.pitchY + stock.labelHeight) >=
                        4;
  // Compares both ways: without room the caption has to be absent.
  EXPECT_EQ(pdf::text(path, 1).find(caption) != std::string::npos, room) << pdf::text(path, 1);
  std::erase_if(words, [](const pdf::Word& word) { return word.text != std::string(34, 'X'); });
  // Five in all means that only one label carries the lines; stopping here also keeps the indexing
  // below in range.
  ASSERT_EQ(words.size(), 5u);
  for (int n = 0; n < MessageLineCount; ++n) {
    EXPECT_EQ(words[static_cast<std::size_t>(n)].text, std::string(34, 'X'));
    EXPECT_TRUE(beginsLine(words[static_cast<std::size_t>(n)], first, n)) << "line " << n + 1;
    // The longest line the label can have fills its printable area and is not cut off.
    const pdf::Area& word = words[static_cast<std::size_t>(n)].box;
    EXPECT_GE(word.x, first.text.x - Tolerance);
    EXPECT_LE(word.x + word.width, first.text.x + first.text.width + Tolerance);
    EXPECT_GE(word.y, first.text.y - Tolerance);
    EXPECT_LE(word.y + word.height, first.text.y + first.text.height + Tolerance);
  }
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Stocks, PdfPages, ::testing::ValuesIn(Stocks),
                         [](const auto& stock) { return std::string(stock.param.name); });

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

// A thousand labels alike: the sheet of them once, however many pages show it.
TEST(PdfRenderer, ASheetOfLabelsAlikeIsWrittenOnceHoweverManyPages) {
  MemoryPrinter target;
  PageRenderer& renderer = testPagesModule().renderer();
  const LabelStock stock = namedStock("avery-5160");
  const double size = labelFontSize(stock, Address);
  const std::unique_ptr<PageDocument> document = renderer.startDocument(target, stock.page);
  ASSERT_TRUE(document);
  for (int page = 0; page < 40; ++page) {
    ASSERT_EQ(document->beginPage(), 0);
    for (int row = 0; row < stock.rows; ++row)
      for (int column = 0; column < stock.columns; ++column)
        ASSERT_EQ(document->drawLabel(placeLabel(stock, {}, column, row, size), Address), 0);
    ASSERT_EQ(document->endPage(), 0);
  }
  ASSERT_EQ(document->finish(), 0);
  const std::string& bytes = target.received;
  std::size_t forms = 0;
  // Stepping one past each match lets the search move on to the next.
  for (std::size_t at = 0; (at = bytes.find("/Subtype /Form", at)) != std::string::npos; ++at)
    ++forms;
  EXPECT_EQ(forms, 1u);  // the sheet of 30 that every page shows
  EXPECT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
  EXPECT_NE(bytes.find("/Count 40"), std::string::npos);
}

TEST(PdfRenderer, PagesReachTheTargetInBlocksWhileTheDocumentIsDrawn) {
  MemoryPrinter target;
  PageRenderer& renderer = testPagesModule().renderer();
  const LabelStock stock = namedStock("avery-l7160");
  const std::unique_ptr<PageDocument> document = renderer.startDocument(target, stock.page);
  ASSERT_TRUE(document);
  LabelLines lines = Address;
  // A different label on every page, so that each page has content of its own.
  for (int page = 0; page < 600 && target.writes == 0; ++page) {
    lines[3] = "Order " + std::to_string(page);
    ASSERT_EQ(document->beginPage(), 0);
    ASSERT_EQ(document->drawLabel(placeLabel(stock, {}, 0, 0, 10), lines), 0);
    ASSERT_EQ(document->endPage(), 0);
  }
  EXPECT_GT(target.writes, 0);
  // Every write so far has to be a full block of 64 KiB, so one write means exactly 65536 bytes.
  // The shorter rest may come only with finish.
  EXPECT_EQ(target.received.size(), 64u * 1024 * static_cast<std::size_t>(target.writes));
  ASSERT_EQ(document->finish(), 0);
  EXPECT_EQ(target.received.compare(target.received.size() - 6, 6, "%%EOF\n"), 0);
}

TEST(PdfRenderer, AFailedWriteStopsTheDocument) {
  MemoryPrinter target;
  target.failingWrite = 1;
  target.writeFailure = 101;
  PageRenderer& renderer = testPagesModule().renderer();
  const LabelStock stock = namedStock("avery-5160");
  const std::unique_ptr<PageDocument> document = renderer.startDocument(target, stock.page);
  ASSERT_TRUE(document);
  Status result;
  LabelLines lines = Address;
  // The failure may come out of any of the three calls, since a write happens when a block fills.
  // Each call runs only if the one before succeeded, so result keeps the first failure.
  for (int page = 0; page < 2000 && result.ok(); ++page) {
    lines[3] = "Order " + std::to_string(page);
    result = document->beginPage();
    if (result.ok()) result = document->drawLabel(placeLabel(stock, {}, 0, 0, 10), lines);
    if (result.ok()) result = document->endPage();
  }
  EXPECT_EQ(result.code, 101);
  // finish reports the same failure again, and the single counted write shows that it did not try
  // the target a second time.
  EXPECT_EQ(document->finish().code, 101);
  EXPECT_EQ(target.writes, 1);
  EXPECT_EQ(target.received, "");
}

}  // namespace
}  // namespace vt::test
