// SPDX-License-Identifier: MIT
#include "printing/page_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/print_messages.h"
#include "support/test_stocks.h"

namespace vt::test {
namespace {

// Checks where labels stand on a page, which of them a job fills, the font size of their lines and
// the texts that refuse a job. fillSheets turns a starting column, a column count and a start
// label into a SheetFill or a PlanProblem; labelPosition and pageCount work from the first, and
// planProblemRows turns the second into status rows. Lengths are in points, with Mm to convert
// millimetres, so boxes are compared to within 1e-9. Positions count sheets, columns and rows from
// 0, while starting columns and start labels count from 1.
void expectBox(const Box& actual, const Box& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
  EXPECT_NEAR(actual.width, expected.width, 1e-9);
  EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

// ---- where a label goes ----

struct PlaceCase {
  const char* name;
  LabelStock stock;
  int column;
  int row;
  PageOffset offset;
  Box edge;
  Box text;
};

TEST(PageLayout, LabelsStandOnTheStocksGrid) {
  // On avery-5160 columns are 198 points apart and rows 72, so column 2, row 9 stands at 13.5 + 2
  // * 198 = 409.5 and 36 + 9 * 72 = 684. The text area lies 4.5 points inside each edge, which
  // makes 189 x 72 into 180 x 63. An offset moves both boxes alike, to the right and down when
  // positive.
  const PlaceCase cases[] = {
      {"first label of a sheet in inches",
       namedStock("avery-5160"),
       0,
       0,
       {},
       {13.5, 36, 189, 72},
       {18, 40.5, 180, 63}},
      {"last label of a sheet in inches",
       namedStock("avery-5160"),
       2,
       9,
       {},
       {409.5, 684, 189, 72},
       {414, 688.5, 180, 63}},
      {"a sheet in millimetres, shifted by an offset",
       namedStock("avery-l7160"),
       1,
       6,
       {1 * Mm, -0.5 * Mm},
       {74.25 * Mm, 243.25 * Mm, 63.5 * Mm, 38.1 * Mm},
       {75.75 * Mm, 244.75 * Mm, 60.5 * Mm, 35.1 * Mm}},
      {"a roll label fills its page",
       narrowRoll(),
       0,
       0,
       {},
       {0, 0, 28 * Mm, 89 * Mm},
       {2 * Mm, 2 * Mm, 24 * Mm, 85 * Mm}},
      {"a stock of its own figures",
       customSheet(),
       1,
       3,
       {},
       {106.25 * Mm, 216.2 * Mm, 99.1 * Mm, 67.7 * Mm},
       {109.25 * Mm, 219.2 * Mm, 93.1 * Mm, 61.7 * Mm}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The font size is handed in and has to come back unchanged; placeLabel does not work it out.
    const PlacedLabel label = placeLabel(c.stock, c.offset, c.column, c.row, 9.5);
    expectBox(label.edge, c.edge);
    expectBox(label.text, c.text);
    EXPECT_EQ(label.cornerRadius, c.stock.cornerRadius);
    EXPECT_EQ(label.fontSize, 9.5);
  }
}

TEST(PageLayout, OnlyARollFedNarrowSideFirstIsTurned) {
  LabelStock wideRoll = narrowRoll();
  // The swap makes the 28 x 89 mm label 89 mm wide, so it is a roll that needs no turning.
  std::swap(wideRoll.labelWidth, wideRoll.labelHeight);
  LabelStock tallSheetLabels = customSheet();
  // At 30 mm wide and 67.7 mm high this label is narrower than it is tall, like the roll, yet it
  // stands on a sheet and so is not turned.
  tallSheetLabels.labelWidth = 30 * Mm;
  const std::pair<LabelStock, bool> cases[] = {
      {narrowRoll(), true},
      {wideRoll, false},
      {tallSheetLabels, false},
      {namedStock("avery-5160"), false},
  };
  for (const auto& [stock, turned] : cases) {
    SCOPED_TRACE(stock.labelWidth);
    EXPECT_EQ(labelTurned(stock), turned);
    EXPECT_EQ(placeLabel(stock, {}, 0, 0, 10).turned, turned);
  }
}

// ---- which labels a job fills ----

struct FillCase {
  const char* name;
  LabelStock stock;
  int startColumn;
  int columnCount;
  int startLabel;
  std::vector<std::pair<int64_t, LabelPosition>> positions;  // label n of the job: where
  int64_t labels;
  int64_t pages;
};

TEST(PageLayout, JobsFillTheirColumnsRowByRowAndSheetBySheet) {
  const LabelStock sheet = namedStock("avery-5160");  // 3 across, 10 down
  // Start label 5 on three columns is the second label of the second row, hence {0, 1, 1}. It
  // leaves 26 labels on the first sheet, n from 0 to 25, so 30 labels need two. Jobs on fewer
  // columns skip the others: two columns of ten rows take 20 labels a sheet, and label 20 opens
  // the second one.
  const FillCase cases[] = {
      {"whole sheets", sheet, 1, 3, 1, {{0, {0, 0, 0}}, {29, {0, 2, 9}}, {30, {1, 0, 0}}}, 91, 4},
      {"the second and third columns only",
       sheet,
       2,
       2,
       1,
       {{0, {0, 1, 0}}, {1, {0, 2, 0}}, {2, {0, 1, 1}}, {19, {0, 2, 9}}, {20, {1, 1, 0}}},
       40,
       2},
      {"a partly used first sheet from label 5; the next sheet starts at its first label",
       sheet,
       1,
       3,
       5,
       {{0, {0, 1, 1}}, {25, {0, 2, 9}}, {26, {1, 0, 0}}},
       30,
       2},
      {"a start label left of the job's columns moves right to them",
       sheet,
       2,
       2,
       4,
       {{0, {0, 1, 1}}, {1, {0, 2, 1}}, {2, {0, 1, 2}}},
       3,
       1},
      {"a start label right of the job's columns moves on to the next row",
       sheet,
       1,
       2,
       3,
       {{0, {0, 0, 1}}, {1, {0, 1, 1}}},
       2,
       1},
      {"the last label of the job's column",
       sheet,
       1,
       1,
       28,
       {{0, {0, 0, 9}}, {1, {1, 0, 0}}},
       2,
       2},
      {"a roll, one label a page",
       narrowRoll(),
       1,
       1,
       1,
       {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {7, {7, 0, 0}}},
       8,
       8},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Expected<SheetFill, PlanProblem> fill =
        fillSheets(c.stock, c.startColumn, c.columnCount, c.startLabel);
    // Ends the test before fill is dereferenced, as a refused job has no SheetFill.
    ASSERT_TRUE(fill) << planProblemRows(fill.problem()).message;
    for (const auto& [n, position] : c.positions) {
      SCOPED_TRACE(n);
      EXPECT_EQ(labelPosition(*fill, n), position);
    }
    EXPECT_EQ(pageCount(*fill, c.labels), c.pages);
  }
}

// ---- the font size ----

struct SizeCase {
  const char* name;
  LabelStock stock;
  LabelLines lines;
  double size;
};

// For characters of several bytes: the two bytes of "\xC3\xA9" taken 34 times make 68 bytes that
// need the width of 34 characters.
std::string repeatedText(const std::string& text, int times) {
  std::string out;
  for (int n = 0; n < times; ++n) out += text;
  return out;
}

TEST(PageLayout, OneFontSizeTheLargestThatFitsTheLongestLineAndFiveLines) {
  const LabelStock sheet = namedStock("avery-5160");  // text area 180 x 63 points
  const std::string x34(34, 'X');
  // The height is shared by five lines however many are filled, so empty labels and short lines
  // come to the same size.
  const double fiveLinesIn63 = 63 / (5 * FontLineHeight);
  // A character is FontAdvance times the font size wide, so 34 of them fill 180 points at 180 /
  // (34 * FontAdvance). The smaller of the sizes for width and height counts, up to
  // LargestFontSize. On the turned roll, the 85 mm side of the text area takes the length of a
  // line and the 24 mm side the five lines.
  const SizeCase cases[] = {
      {"34 characters: the width decides", sheet, {"ACME", x34}, 180 / (34 * FontAdvance)},
      {"short lines: five lines' height decides", sheet, {"ACME", "LTD"}, fiveLinesIn63},
      {"five empty lines", sheet, {}, fiveLinesIn63},
      {"trailing blanks take no room", sheet, {"AB" + std::string(32, ' ')}, fiveLinesIn63},
      {"leading blanks do",
       sheet,
       {std::string(14, ' ') + std::string(20, 'A')},
       180 / (34 * FontAdvance)},
      // A character takes an advance however many bytes it has; a byte that is not UTF-8 is
      // drawn as a replacement character of its own.
      {"34 characters of two bytes each",
       sheet,
       {repeatedText("\xC3\xA9", 34)},
       180 / (34 * FontAdvance)},
      {"34 bytes that are not UTF-8", sheet, {std::string(34, '\x80')}, 180 / (34 * FontAdvance)},
      {"a large label: never above 12 points", customSheet(), {x34}, LargestFontSize},
      {"a turned roll label: its long side takes the lines",
       narrowRoll(),
       {x34},
       24 * Mm / (5 * FontLineHeight)},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double size = labelFontSize(c.stock, c.lines);
    EXPECT_NEAR(size, c.size, 1e-9);
    // An exact bound for every case, without the tolerance of the check above.
    EXPECT_LE(size, LargestFontSize);
  }
}

// ---- refusals ----

struct FillRefusal {
  const char* name;
  LabelStock stock;
  int startColumn;
  int columnCount;
  int startLabel;
  StatusRows problem;  // as the full screen shows it
};

TEST(PageLayout, ColumnsAndStartLabelsTheStockCannotTakeAreRefused) {
  // Starting column plus count may be at most one more than the columns of the stock: 1 + 4 and 3
  // + 2 are both 5, above the 4 that three columns allow. The highest start label depends on the
  // columns of the job: the last label of column 1 is number 28, in the tenth row, so 29 is
  // refused for that column alone, while a job on all three may start as late as 30.
  const FillRefusal cases[] = {
      {"four columns on three",
       namedStock("avery-5160"),
       1,
       4,
       1,
       {"Columns 1 to 4 do not fit avery-5160, which has 3 columns.",
        "On it, columns and starting column together are at most 4."}},
      {"from the third column, two",
       namedStock("avery-l7160"),
       3,
       2,
       1,
       {"Columns 3 to 4 do not fit avery-l7160, which has 3 columns.",
        "On it, columns and starting column together are at most 4."}},
      {"two columns on a roll",
       narrowRoll(),
       1,
       2,
       1,
       {"Columns 1 to 2 do not fit dymo-99010, which has 1 column.",
        "On it, columns and starting column together are at most 2."}},
      {"beyond the sheet",
       namedStock("avery-5160"),
       1,
       3,
       31,
       {"Start label 31 leaves no label of columns 1 to 3 on a sheet of avery-5160.",
        "Start labels 1 to 30 do, on its 3 x 10 labels."}},
      {"after the last label of the job's column",
       namedStock("avery-5160"),
       1,
       1,
       29,
       {"Start label 29 leaves no label of column 1 on a sheet of avery-5160.",
        "Start labels 1 to 28 do, on its 3 x 10 labels."}},
      {"a second label on a roll",
       narrowRoll(),
       1,
       1,
       2,
       {"Start label 2 leaves no label of column 1 on a sheet of dymo-99010.",
        "Start labels 1 to 1 do, on its 1 x 1 labels."}},
  };
  for (const FillRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    const Expected<SheetFill, PlanProblem> fill =
        fillSheets(c.stock, c.startColumn, c.columnCount, c.startLabel);
    // A refusal has to be there before problem() is asked for it.
    ASSERT_FALSE(fill);
    const StatusRows rows = planProblemRows(fill.problem());
    EXPECT_EQ(rows.message, c.problem.message);
    EXPECT_EQ(rows.detail, c.problem.detail);
  }
}

struct OffsetCase {
  const char* name;
  LabelStock stock;
  const char* offset;  // as VELLOTAGGER_LPT1_OFFSET gives it
  StatusRows problem;  // as the full screen shows it; empty when every label stays on the page
};

TEST(PageLayout, AnOffsetMustKeepEveryPrintableAreaOnThePage) {
  // The printable areas of Avery 5160 leave 18 points (6.35 mm) at the sides and 40.5 points
  // (14.29 mm) at top and bottom, and may reach past the edge by the rounding the stock check
  // allows, 0.75 points; the ranges shown are rounded inwards.
  const LabelStock sheet = namedStock("avery-5160");
  // The limits are 18 + 0.75 points, or 6.61 mm, and 40.5 + 0.75 points, or 14.55 mm. Rounding
  // inwards makes the second 14.5 and not 14.6, so an offset taken from the message is accepted.
  const std::string sheetRange = "It may be -6.6 to 6.6 mm across and -14.5 to 14.5 mm down.";
  // The roll has a margin of 2 mm, and 0.75 points add 0.26 mm, which gives 2.26 and is shown as
  // 2.2.
  const std::string rollRange = "It may be -2.2 to 2.2 mm across and -2.2 to 2.2 mm down.";
  // A number without a unit is in millimetres: "0,2.5" passes the 2.26 mm of the roll, while 2.5
  // points would not. "18.75pt,-41.25pt" is exactly at both limits and is still accepted.
  const OffsetCase cases[] = {
      {"none", sheet, "", {}},
      {"to the very edges", sheet, "18pt,-40.5pt", {}},
      {"past the edges by the rounding", sheet, "18.75pt,-41.25pt", {}},
      {"off the right edge",
       sheet,
       "19pt,0",
       {"The offset '19pt,0' of LPT1 moves labels off the page.", sheetRange}},
      {"off the left edge",
       sheet,
       "-20,0",
       {"The offset '-20,0' of LPT1 moves labels off the page.", sheetRange}},
      {"off the bottom",
       sheet,
       "0, 15mm",
       {"The offset '0, 15mm' of LPT1 moves labels off the page.", sheetRange}},
      {"a roll, within its margin", narrowRoll(), "1.5,-2", {}},
      {"a roll, past its margin",
       narrowRoll(),
       "0,2.5",
       {"The offset '0,2.5' of LPT1 moves labels off the page.", rollRange}},
      // Beyond any page, the offset is told as it was written, not as a number of 300 digits.
      {"far beyond the page",
       sheet,
       "1e300,0",
       {"The offset '1e300,0' of LPT1 moves labels off the page.", sheetRange}},
      {"far above it",
       sheet,
       "0,-1e300in",
       {"The offset '0,-1e300in' of LPT1 moves labels off the page.", sheetRange}},
  };
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed<PageOffset> offset = parseOffset(c.offset);
    // Even the far values have to parse, since it is the check against the stock that refuses
    // them.
    ASSERT_TRUE(offset) << offset.problem().text;
    // Takes the offset both as parsed, for the check, and as written, for the message to quote.
    const std::optional<PlanProblem> problem = offsetProblem(c.stock, *offset, 0, c.offset);
    // An accepted offset gives empty rows, so one comparison serves both kinds of case.
    const StatusRows rows = problem ? planProblemRows(*problem) : StatusRows{};
    EXPECT_EQ(rows.message, c.problem.message);
    EXPECT_EQ(rows.detail, c.problem.detail);
  }
}

}  // namespace
}  // namespace vt::test
