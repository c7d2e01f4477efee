// SPDX-License-Identifier: MIT
#include "printing/label_stocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/print_messages.h"
#include "printing/stock_fields.h"
#include "printing/stock_table.h"
#include "support/stock_geometry.h"

namespace vt::test {
namespace {

using StockChoice = Expected<LabelStock, StockProblem>;

// Why a name gives no stock, as the full screen words it; empty for a stock.
std::string refusal(const StockChoice& choice) {
  // An empty string stands for "no refusal", so a test can compare the result with the expected
  // message straight away, even when a stock came back by mistake.
  if (choice) return {};
  // The problem holds one of two kinds. get_if gives null when it is not an UnknownStock, and only
  // then does the plain Problem below apply. An unknown name carries no finished text here, so its
  // sentence comes from planProblemRows.
  if (const auto* unknown = std::get_if<UnknownStock>(&choice.problem()))
    return planProblemRows(*unknown).message;
  return std::get<Problem>(choice.problem()).text;
}

// Lengths in a Geometry are in points. Expected values are written as a figure times In or Mm, and
// a bare number such as 100 is already points.
constexpr double In = PointsPerInch;
constexpr double Mm = PointsPerMillimetre;

// Passed where a test wants only custom: descriptions and the built-in stocks to be able to
// answer.
const std::vector<LabelStock> NoTemplates;

// ---- custom: stocks ----

struct GoodCustom {
  // The whole text handed to chooseStock, with the custom: prefix and the fields after it.
  const char* name;
  // Filled by position: roll flag, page, label width and height, corner radius, columns, rows,
  // pitch across and down, origin from the left and from the top, margin. Neighbouring lengths
  // have the same type, so a swapped pair still compiles.
  Geometry want;
};

// Where the origin is left out, the expected one is half of what the grid leaves free. Three
// labels of 63.5 mm take 190.5 of the 210 mm of A4, so 19.5 mm remain and the origin is 9.75 mm;
// seven of 38.1 mm take 266.7 of 297 mm, which gives 15.15 mm. In the rounding case the pitch of
// 69.8 mm is 0.2 mm less than the label and still passes. A roll has its page equal to the label,
// a 1x1 grid and an origin of zero.
const GoodCustom GoodCustoms[] = {
    {"custom:page=210x297mm,grid=3x7,label=63.5x38.1mm,pitch=66x38.1mm,origin=7.25x15.15mm,"
     "radius=2mm",
     {false, A4Paper, 63.5 * Mm, 38.1 * Mm, 2 * Mm, 3, 7, 66 * Mm, 38.1 * Mm, 7.25 * Mm, 15.15 * Mm,
      DefaultLabelMargin}},
    // Left out: pitch is the label's size, the grid is centred, no radius.
    {"custom:page=a4,grid=3x7,label=63.5x38.1mm",
     {false, A4Paper, 63.5 * Mm, 38.1 * Mm, 0, 3, 7, 63.5 * Mm, 38.1 * Mm, 9.75 * Mm, 15.15 * Mm,
      DefaultLabelMargin}},
    {"custom:page=letter,grid=3x10,label=2.625x1in,pitch=2.75x1in,origin=0.1875x0.5in,"
     "margin=0.05in",
     {false, LetterPaper, 2.625 * In, 1 * In, 0, 3, 10, 2.75 * In, 1 * In, 0.1875 * In, 0.5 * In,
      0.05 * In}},
    // A unit of its own for each number, points, letter case and blanks.
    {"CUSTOM: Page=A4 , grid=2x1, label=2.5inx100pt, Margin=0",
     {false, A4Paper, 2.5 * In, 100, 0, 2, 1, 2.5 * In, 100, (210 * Mm - 5 * In) / 2,
      (297 * Mm - 100) / 2, 0}},
    // Figures rounded by a hair past the page or into the next label are the maker's rounding.
    {"custom:page=a4,grid=3x1,label=70x38.1mm,pitch=69.8x38.1mm,origin=0x0mm",
     {false, A4Paper, 70 * Mm, 38.1 * Mm, 0, 3, 1, 69.8 * Mm, 38.1 * Mm, 0, 0, DefaultLabelMargin}},
    {"custom:roll,label=89x28mm",
     {true,
      {89 * Mm, 28 * Mm},
      89 * Mm,
      28 * Mm,
      0,
      1,
      1,
      89 * Mm,
      28 * Mm,
      0,
      0,
      DefaultLabelMargin}},
    // The smallest label and the largest page there may be.
    {"custom:roll,label=1mmx200in,margin=0",
     {true, {1 * Mm, 200 * In}, 1 * Mm, 200 * In, 0, 1, 1, 1 * Mm, 200 * In, 0, 0, 0}},
    {"custom:label=4x6in,radius=0.1in,roll,margin=2mm",
     {true, {4 * In, 6 * In}, 4 * In, 6 * In, 0.1 * In, 1, 1, 4 * In, 6 * In, 0, 0, 2 * Mm}},
};

TEST(CustomStock, FieldsGiveTheStockAndLeftOutFieldsTheirDefaults) {
  for (const GoodCustom& c : GoodCustoms) {
    // Adds the description to each failure in this pass, also to those raised inside
    // expectGeometry, which could not tell the rows apart otherwise.
    SCOPED_TRACE(c.name);
    const StockChoice choice = chooseStock(c.name, NoTemplates);
    // An assertion that ends the test, because the lines below read the stock inside the choice,
    // and a refusal has none. The message printed is the refusal itself.
    ASSERT_TRUE(choice) << refusal(choice);
    // The name is the fixed lower-case word, even for the row that begins with CUSTOM:, and does
    // not repeat the fields.
    EXPECT_EQ(choice->name, "custom");
    expectGeometry(*choice, c.want);
  }
}

TEST(CustomStock, TheDescriptionTellsSheetOrRollAndTheLabelSize) {
  // The size is told in the unit the label field was written in: 2.625x1in stays in inches
  // although the page is named only as letter, and 89x28mm stays in millimetres.
  const std::pair<const char*, const char*> cases[] = {
      {"custom:page=a4,grid=3x7,label=63.5x38.1mm", "Custom sheet, 63.5 x 38.1 mm"},
      {"custom:page=letter,grid=3x10,label=2.625x1in", "Custom sheet, 2.625 x 1 in"},
      {"custom:roll,label=4x6in", "Custom roll, 4 x 6 in"},
      {"custom:roll,label=89x28mm", "Custom roll, 89 x 28 mm"},
  };
  // The choice is read without a check first, so each description in the list has to be one that
  // gives a stock.
  for (const auto& [name, description] : cases)
    EXPECT_EQ(chooseStock(name, NoTemplates)->description, description) << name;
}

struct BadCustom {
  const char* name;
  // The full sentence is compared, so a change of wording in the parser or in the geometry check
  // has to be made here too.
  const char* problem;
};

// The order of the checks shows in the rows. A faulty, unknown or repeated field is reported
// before a missing one: page=a4,colour=red lacks grid and label too, yet only the colour is named.
// nan and inf are refused as no length at all, whereas 1e300 is read as a number and refused for
// its size. Computed figures can be checked by hand: the fourth column ends at 7.25 + 3 x 66 +
// 63.5 = 268.75 mm, and twelve rows of 1 in on an 11 in page centre at (11 - 12) / 2 = -0.5 in. A
// radius may equal half the shorter side, 19.05 mm, but a margin may not, since it would leave no
// room inside.
const BadCustom BadCustoms[] = {
    {"custom:page=a4,grid=3x7",
     "custom stock: it needs label=WIDTHxHEIGHT, as in label=63.5x38.1mm"},
    {"custom:grid=3x7,label=63.5x38.1mm",
     "custom stock: a sheet needs page=letter, a4 or WIDTHxHEIGHT (or roll for a roll)"},
    {"custom:page=a4,label=63.5x38.1mm",
     "custom stock: a sheet needs grid=COLUMNSxROWS, as in grid=3x7"},
    {"custom:",
     "custom stock: an empty field; the fields are page, grid, label, pitch, origin, "
     "radius, margin, roll"},
    {"custom:page=a4,,grid=3x7",
     "custom stock: an empty field; the fields are page, grid, label, "
     "pitch, origin, radius, margin, roll"},
    {"custom:page=a4,colour=red",
     "custom stock: unknown field 'colour=red'; the fields are page, "
     "grid, label, pitch, origin, radius, margin, roll"},
    {"custom:page=a4,page=letter", "custom stock: field 'page' is given twice"},
    {"custom:page=b5,grid=3x7,label=63.5x38.1mm",
     "custom stock: 'page=b5': give letter, a4 or WIDTHxHEIGHT with a unit (mm, in or pt), as in "
     "page=210x297mm"},
    {"custom:page=a4,grid=0x7,label=63.5x38.1mm",
     "custom stock: 'grid=0x7': give COLUMNSxROWS, whole numbers from 1, as in grid=3x7"},
    {"custom:page=a4,grid=3,label=63.5x38.1mm",
     "custom stock: 'grid=3': give COLUMNSxROWS, whole numbers from 1, as in grid=3x7"},
    {"custom:page=a4,grid=3x99999999999,label=63.5x38.1mm",
     "custom stock: 'grid=3x99999999999': give COLUMNSxROWS, whole numbers from 1, as in "
     "grid=3x7"},
    {"custom:page=a4,grid=3x7,label=63.5x38.1",
     "custom stock: 'label=63.5x38.1': give WIDTHxHEIGHT with a unit (mm, in or pt), as in "
     "label=63.5x38.1mm"},
    {"custom:page=a4,grid=3x7,label=63.5mm",
     "custom stock: 'label=63.5mm': give WIDTHxHEIGHT with a unit (mm, in or pt), as in "
     "label=63.5x38.1mm"},
    {"custom:page=a4,grid=3x7,label=nanxinfmm",
     "custom stock: 'label=nanxinfmm': give WIDTHxHEIGHT with a unit (mm, in or pt), as in "
     "label=63.5x38.1mm"},
    {"custom:page=a4,grid=3x7,label=63.5x38.1cm",
     "custom stock: 'label=63.5x38.1cm': give WIDTHxHEIGHT with a unit (mm, in or pt), as in "
     "label=63.5x38.1mm"},
    {"custom:page=a4,grid=3x7,label=63.5x38.1mm,radius=2",
     "custom stock: 'radius=2': give a length with a unit (mm, in or pt), as in radius=2mm"},
    {"custom:page=a4,grid=3x7,label=63.5x38.1mm,pitch=66mm",
     "custom stock: 'pitch=66mm': give ACROSSxDOWN with a unit (mm, in or pt), as in "
     "pitch=66x38.1mm"},
    {"custom:page=a4,grid=3x7,label=63.5x38.1mm,origin=7",
     "custom stock: 'origin=7': give LEFTxTOP with a unit (mm, in or pt), as in "
     "origin=7.25x15.15mm"},
    {"custom:page=a4,grid=3x7,label=63.5x38.1mm,margin",
     "custom stock: 'margin': give a length with a unit (mm, in or pt), as in margin=1.5mm"},
    {"custom:roll=yes,label=89x28mm", "custom stock: 'roll=yes': roll takes no value"},
    {"custom:roll,label=89x28mm,grid=1x1",
     "custom stock: grid does not apply to a roll, one label a page"},
    {"custom:roll,page=a4,label=89x28mm",
     "custom stock: page does not apply to a roll, one label a page"},
    // Sizes beyond any label or page, quoted as written: a label under 1 mm takes no text, and
    // no PDF reader takes a page over 200 in.
    {"custom:page=a4,grid=3x7,label=0x38.1mm",
     "custom stock: 'label=0x38.1mm': a label is at least 1 mm across and down"},
    {"custom:page=a4,grid=3x7,label=-63.5x38.1mm",
     "custom stock: 'label=-63.5x38.1mm': a label is at least 1 mm across and down"},
    {"custom:page=0x297mm,grid=1x1,label=63.5x38.1mm",
     "custom stock: 'page=0x297mm': a page is at least 1 mm across and down"},
    {"custom:roll,label=89x0mm",
     "custom stock: 'label=89x0mm': a label is at least 1 mm across and down"},
    {"custom:roll,label=1e-300x1e-300pt,margin=0",
     "custom stock: 'label=1e-300x1e-300pt': a label is at least 1 mm across and down"},
    {"custom:roll,label=0.99x20mm,margin=0",
     "custom stock: 'label=0.99x20mm': a label is at least 1 mm across and down"},
    {"custom:roll,label=1e300x20mm",
     "custom stock: 'label=1e300x20mm': a length is at most 200 in (5080 mm) either way"},
    {"custom:roll,label=14400x6in",
     "custom stock: 'label=14400x6in': a length is at most 200 in (5080 mm) either way"},
    {"custom:page=14400x14400in,grid=1x1,label=4x6in",
     "custom stock: 'page=14400x14400in': a length is at most 200 in (5080 mm) either way"},
    {"custom:page=a4,grid=3x7,label=63.5x38.1mm,pitch=1e308x38.1mm",
     "custom stock: 'pitch=1e308x38.1mm': a length is at most 200 in (5080 mm) either way"},
    {"custom:page=a4,grid=3x7,label=63.5x38.1mm,origin=-1e300x0mm",
     "custom stock: 'origin=-1e300x0mm': a length is at most 200 in (5080 mm) either way"},
    {"custom:page=a4,grid=3x7,label=63.5x38.1mm,margin=1e308mm",
     "custom stock: 'margin=1e308mm': a length is at most 200 in (5080 mm) either way"},
    {"custom:page=a4,grid=3x7,label=63.5x38.1mm,radius=1234567890123456789012345678901234567890"
     "1234567890123456789012345678901234567890mm",
     "custom stock: 'radius=1234567890123456789012345678901234567890123456789012345678901234567890"
     "1234567890mm': a length is at most 200 in (5080 mm) either way"},
    // Geometry that cannot be.
    {"custom:page=a4,grid=3x7,label=63.5x38.1mm,pitch=60x38.1mm",
     "custom stock: labels overlap: pitch across 60 mm is less than the label width 63.5 mm"},
    {"custom:page=a4,grid=3x7,label=63.5x38.1mm,pitch=66x30mm",
     "custom stock: labels overlap: pitch down 30 mm is less than the label height 38.1 mm"},
    {"custom:page=a4,grid=4x7,label=63.5x38.1mm,pitch=66x38.1mm,origin=7.25x15.15mm",
     "custom stock: labels leave the page: the last column ends at 268.75 mm and the page is "
     "210 mm wide"},
    {"custom:page=a4,grid=3x8,label=63.5x38.1mm,pitch=66x38.1mm,origin=7.25x15.15mm",
     "custom stock: labels leave the page: the last row ends at 319.95 mm and the page is 297 mm "
     "high"},
    {"custom:page=a4,grid=3x7,label=63.5x38.1mm,origin=-1x15mm",
     "custom stock: origin -1 x 15 mm: the first label must begin on the page"},
    {"custom:page=letter,grid=3x12,label=2.625x1in",
     "custom stock: origin 0.3125 x -0.5 in: the first label must begin on the page"},
    {"custom:page=a4,grid=3x7,label=63.5x38.1mm,radius=20mm",
     "custom stock: radius 20 mm: from 0 to half the label's shorter side, 19.05 mm"},
    {"custom:page=a4,grid=3x7,label=63.5x38.1mm,radius=-1mm",
     "custom stock: radius -1 mm: from 0 to half the label's shorter side, 19.05 mm"},
    {"custom:page=a4,grid=3x7,label=63.5x38.1mm,margin=19.05mm",
     "custom stock: margin 19.05 mm: from 0 to less than half the label's shorter side, "
     "19.05 mm"},
};

TEST(CustomStock, AMissingOrImpossibleFieldIsRefusedByName) {
  for (const BadCustom& c : BadCustoms) {
    SCOPED_TRACE(c.name);
    const StockChoice choice = chooseStock(c.name, NoTemplates);
    // A check that lets the loop go on: refusal is also defined for a stock, where it gives an
    // empty text, so the next line then fails readably and the remaining rows still run.
    EXPECT_FALSE(choice);
    EXPECT_EQ(refusal(choice), c.problem);
  }
}

// ---- the geometry check ----

TEST(StockGeometry, EveryBuiltInStockPassesTheCheck) {
  // Without this an empty list would let the loop below pass with nothing checked.
  ASSERT_FALSE(builtInStocks().empty());
  for (const LabelStock& stock : builtInStocks()) {
    SCOPED_TRACE(stock.name);
    // stockProblem answers with a sentence for a fault and with an empty string for a stock that
    // can be printed.
    EXPECT_EQ(stockProblem(stock), "");
    EXPECT_FALSE(stock.description.empty());
  }
}

TEST(StockGeometry, AStockThatIsNoNumberOrAFalseRollIsRefused) {
  // Each block copies a sound built-in stock and spoils one property of it, so the sentence
  // expected can only come from that change. The copy leaves the built-in list as it was for the
  // other tests.
  LabelStock notANumber = *chooseStock("avery-l7160", NoTemplates);
  // Ordered comparisons with NaN are false, so a limit written as "greater than the largest" would
  // let it through; it needs a check of its own, with its own sentence.
  notANumber.pitchX = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(stockProblem(notANumber), "a length of the stock is not a number");

  LabelStock beyondAnyPage = *chooseStock("avery-l7160", NoTemplates);
  // Only the page height is changed. A finite number gets past the check for NaN, so the limit on
  // length has to catch it.
  beyondAnyPage.page.height = 1e300;
  EXPECT_EQ(stockProblem(beyondAnyPage),
            "a length of the stock is beyond 200 in (5080 mm) either way");

  LabelStock tinyRoll = *chooseStock("dymo-99010", NoTemplates);
  // Page and label shrink together, because a roll whose page differs from its label is refused
  // for that instead. The stock keeps its corner radius of 2 mm, far over half of 0.5 mm, so the
  // label's size has to be judged before the radius for this sentence to come out.
  tinyRoll.labelWidth = tinyRoll.page.width = 0.5 * Mm;
  // The stock's own margin of 2 mm would be more than half of the 0.5 mm label as well.
  tinyRoll.margin = 0;
  EXPECT_EQ(stockProblem(tinyRoll), "label 0.5 x 89 mm: width and height must be at least 1 mm");

  LabelStock sheetAsRoll = *chooseStock("avery-l7160", NoTemplates);
  // The stock still has its 3x7 grid on an A4 page, so the flag contradicts both halves of the
  // rule for rolls.
  sheetAsRoll.roll = true;
  EXPECT_EQ(stockProblem(sheetAsRoll), "a roll has one label a page, the page the label's size");

  LabelStock noGrid = *chooseStock("avery-l7160", NoTemplates);
  // The rows stay at 7, which is why the sentence says 0x7.
  noGrid.columns = 0;
  EXPECT_EQ(stockProblem(noGrid), "grid 0x7: at least one label across and one down");
}

// The largest real sheets have 16 labels across and 40 down; a grid far beyond them (a
// template's nx of millions) would overflow the label count and draw outlines for ever.
TEST(StockGeometry, AGridBeyondAnySheetIsRefused) {
  const struct {
    int columns;
    int rows;
    // Empty for the one grid that is accepted. 100 and 200 are themselves allowed, and the next
    // two rows go one past each limit on its own. The last row has the largest 32-bit int both
    // ways: their product does not fit an int, and the grid would also leave the page, so the
    // count has to be refused first.
    std::string problem;
  } cases[] = {
      {100, 200, ""},
      {101, 1, "grid 101x1: at most 100 labels across and 200 down"},
      {1, 201, "grid 1x201: at most 100 labels across and 200 down"},
      {2147483647, 2147483647,
       "grid 2147483647x2147483647: at most 100 labels across and 200 down"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows);
    // The smallest labels, 1 mm, side by side from the corner of A4: 100 across and 200 down
    // fit the page, so that only the count can be at fault.
    LabelStock stock = *chooseStock("avery-l7160", NoTemplates);
    // Both counts are set by hand after the copy, so the limits are tested in the check itself and
    // not in the reading of a grid field.
    stock.columns = c.columns;
    stock.rows = c.rows;
    stock.labelWidth = stock.labelHeight = 1 * Mm;
    // With the pitch equal to the label the labels touch but do not overlap. Even 101 across take
    // just 101 of 210 mm, and 201 down take 201 of 297 mm.
    stock.pitchX = stock.pitchY = 1 * Mm;
    // The copied stock has a radius and a margin of 1.5 mm, both too large for a label whose half
    // side is 0.5 mm. An origin of zero puts the first label in the corner.
    stock.originX = stock.originY = stock.cornerRadius = stock.margin = 0;
    EXPECT_EQ(stockProblem(stock), c.problem);
  }
}

// ---- the built-in stocks ----

TEST(BuiltInStocks, TheTableHasNoFaultyLine) {
  // parseStockTable adds a sentence here for each line it cannot use and goes on with the next, so
  // one run shows the faults together.
  std::vector<std::string> problems;
  const std::vector<LabelStock> stocks = parseStockTable(builtInStockTable(), problems);
  // Comparing with an empty list, not just asking for its size, prints the faulty lines when the
  // test fails.
  EXPECT_EQ(problems, std::vector<std::string>{});
  // Ties the list the program uses to the table just parsed, so that builtInStocks cannot drop or
  // add an entry unnoticed.
  EXPECT_EQ(stocks.size(), builtInStocks().size());
}

TEST(BuiltInStocks, TheCommonProductsAreThere) {
  for (const char* name :
       {"avery-5160",         "avery-5260",  "avery-5520",  "avery-8160",       "avery-5161",
        "avery-5162",         "avery-5163",  "avery-5164",  "avery-5167",       "avery-l7159",
        "avery-l7160",        "avery-j8160", "avery-l7161", "avery-l7162",      "avery-l7163",
        "avery-l7173",        "dymo-99010",  "dymo-30252",  "brother-dk-11201", "generic-4x6in",
        "generic-2.25x1.25in"}) {
    // findStock gives a pointer, null when the name is missing. Only presence is checked here; the
    // measurements of some of these stocks are compared further down.
    EXPECT_NE(findStock(builtInStocks(), name), nullptr) << name;
  }
}

struct MakersFigures {
  const char* name;
  // In the same positional order as in GoodCustom. The radius and margin are part of the
  // comparison too, not only the grid.
  Geometry want;
};

// Spot checks against the makers' published figures.
const MakersFigures Figures[] = {
    {"avery-5160",
     {false, LetterPaper, 2.625 * In, 1 * In, 0.0625 * In, 3, 10, 2.75 * In, 1 * In, 0.1875 * In,
      0.5 * In, 0.0625 * In}},
    {"avery-5167",
     {false, LetterPaper, 1.75 * In, 0.5 * In, 0.0625 * In, 4, 20, 2.0625 * In, 0.5 * In,
      0.28125 * In, 0.5 * In, 0.0625 * In}},
    {"avery-l7160",
     {false, A4Paper, 63.5 * Mm, 38.1 * Mm, 1.5 * Mm, 3, 7, 66 * Mm, 38.1 * Mm, 7.25 * Mm,
      15.15 * Mm, 1.5 * Mm}},
    {"avery-l7163",
     {false, A4Paper, 99.1 * Mm, 38.1 * Mm, 1.5 * Mm, 2, 7, 101.6 * Mm, 38.1 * Mm, 4.65 * Mm,
      15.15 * Mm, 1.5 * Mm}},
    {"dymo-99010",
     {true, {28 * Mm, 89 * Mm}, 28 * Mm, 89 * Mm, 2 * Mm, 1, 1, 28 * Mm, 89 * Mm, 0, 0, 2 * Mm}},
    {"brother-dk-11201",
     {true, {29 * Mm, 90 * Mm}, 29 * Mm, 90 * Mm, 2 * Mm, 1, 1, 29 * Mm, 90 * Mm, 0, 0, 1.5 * Mm}},
    {"generic-4x6in",
     {true, {4 * In, 6 * In}, 4 * In, 6 * In, 0, 1, 1, 4 * In, 6 * In, 0, 0, 0.0625 * In}},
};

TEST(BuiltInStocks, SpotChecksMatchTheMakersFigures) {
  for (const MakersFigures& f : Figures) {
    SCOPED_TRACE(f.name);
    const LabelStock* stock = findStock(builtInStocks(), f.name);
    // Ends the test at a missing name, because the next line follows the pointer.
    ASSERT_NE(stock, nullptr);
    // Compares the table's entry directly, without going through chooseStock, so a failure points
    // at the figures and not at the lookup.
    expectGeometry(*stock, f.want);
  }
}

TEST(BuiltInStocks, TheTopAndBottomMarginsOfTheSheetsAreEqual) {
  // The makers centre their grids down the sheet; a slip in one figure shows here.
  for (const LabelStock& stock : builtInStocks()) {
    // On a roll the page is the label itself, so there are no margins to compare.
    if (stock.roll) continue;
    SCOPED_TRACE(stock.name);
    // What is left under the last row. For avery-l7160: 297 - 15.15 - 6 x 38.1 - 38.1 = 15.15 mm,
    // the same as above the first row. The pitch counts once less than the rows, since the last
    // label adds only its own height.
    const double bottom =
        stock.page.height - stock.originY - (stock.rows - 1) * stock.pitchY - stock.labelHeight;
    // The same sum across the sheet. For avery-l7160: 210 - 7.25 - 2 x 66 - 63.5 = 7.25 mm.
    const double right =
        stock.page.width - stock.originX - (stock.columns - 1) * stock.pitchX - stock.labelWidth;
    // The tolerance is in points, so 0.05 is less than 0.02 mm: it takes up rounding in the
    // figures, while a wrong digit in the hundredths of an inch, 0.72 points, fails.
    EXPECT_NEAR(bottom, stock.originY, 0.05);
    EXPECT_NEAR(right, stock.originX, 0.05);
  }
}

// ---- looking a stock up by name ----

struct Lookup {
  const char* name;
  // Its meaning depends on the list: the name expected back, the stock with the same geometry, or
  // the whole refusal when the name is unknown.
  const char* found;
};

TEST(ChooseStock, NamesIgnoreCaseAndEquivalentsGiveTheSameGeometry) {
  // Besides letter case, a blank may stand where the stock's name has a hyphen, and the stock
  // comes back under its own spelling.
  const Lookup lookups[] = {
      {"avery-5160", "avery-5160"},
      {"AVERY-5160", "avery-5160"},
      {"Avery 5160", "avery-5160"},
      {"avery-L7160", "avery-l7160"},
      {"Brother DK-11201", "brother-dk-11201"},
      {"brother dk 11201", "brother-dk-11201"},
  };
  for (const Lookup& l : lookups) {
    const StockChoice choice = chooseStock(l.name, NoTemplates);
    ASSERT_TRUE(choice) << l.name;
    EXPECT_EQ(choice->name, l.found) << l.name;
  }
  // The left name is sold as the same sheet or roll as the right one. Each is an entry of its own,
  // so it must be found under its own name and not be replaced by the other.
  const Lookup equivalents[] = {{"avery-5260", "avery-5160"},
                                {"avery-5520", "avery-5160"},
                                {"avery-8160", "avery-5160"},
                                {"avery-j8160", "avery-l7160"},
                                {"dymo-30252", "dymo-99010"}};
  for (const Lookup& e : equivalents) {
    SCOPED_TRACE(e.name);
    const StockChoice same = chooseStock(e.name, NoTemplates);
    // Copied out without a check, so the right-hand names have to exist; the built-in stocks are
    // the only source here.
    const LabelStock original = *chooseStock(e.found, NoTemplates);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->name, e.name);
    // geometryOf takes the measurements alone, which leaves out the name and the description,
    // where the two stocks may differ.
    expectGeometry(*same, geometryOf(original));
  }
}

// Makes a stock as if read from a template. Everything but name, description and label width stays
// as in avery-l7160, with its pitch of 66 mm across, so widths of 10 or 20 mm are possible and 70
// mm overlaps.
LabelStock templateSheet(const char* name, double width) {
  // Works on a copy; the pointer is followed unchecked, so avery-l7160 must remain among the
  // built-in stocks.
  LabelStock stock = *findStock(builtInStocks(), "avery-l7160");
  stock.name = name;
  stock.description = "From a template";
  stock.labelWidth = width;
  return stock;
}

TEST(ChooseStock, TemplateStocksAreFoundAfterTheBuiltInOnes) {
  // The first name also exists as a built-in stock and the second does not, so one list shows both
  // the precedence and the fallback.
  const std::vector<LabelStock> templates = {templateSheet("avery-5160", 10 * Mm),
                                             templateSheet("herma-4226", 20 * Mm)};
  // Both candidates have the same name, so the description tells them apart: the template's would
  // be "From a template".
  EXPECT_EQ(chooseStock("avery-5160", templates)->description,
            findStock(builtInStocks(), "avery-5160")->description);
  const StockChoice herma = chooseStock("HERMA-4226", templates);
  ASSERT_TRUE(herma);
  // An exact comparison is right here, since the width is carried over unchanged and not
  // calculated again.
  EXPECT_EQ(herma->labelWidth, 20 * Mm);
}

TEST(ChooseStock, ATemplateStockOfImpossibleGeometryIsRefused) {
  // 70 mm is more than the 66 mm pitch the helper leaves in place.
  const std::vector<LabelStock> templates = {templateSheet("acme-wide", 70 * Mm)};
  // A template's stock goes through the same geometry check when it is chosen. The sentence is the
  // check's own, with a beginning that names the stock and where it came from, so the user knows
  // it is not a built-in one.
  EXPECT_EQ(refusal(chooseStock("acme-wide", templates)),
            "label stock 'acme-wide' of gLabels' templates: labels overlap: pitch across 66 mm "
            "is less than the label width 70 mm");
}

TEST(ChooseStock, AnUnknownNameIsRefusedWithWhereToLook) {
  // One template stock is enough to show that suggestions are drawn from the templates too: 4226
  // leads to herma-4226.
  const std::vector<LabelStock> templates = {templateSheet("herma-4226", 20 * Mm)};
  // A bare product number gets a suggestion when a stock's name ends with it, while avery-9999
  // resembles none closely enough and gets just the general advice. An empty or blank name is
  // answered separately, since there is nothing to quote or to look up.
  const Lookup unknown[] = {
      {"avery-9999",
       "unknown label stock 'avery-9999'; 'vellotagger --stocks' lists the stocks by "
       "name, and custom:page=...,grid=...,label=... describes any other"},
      {"5160",
       "unknown label stock '5160' (did you mean 'avery-5160'?); 'vellotagger --stocks' "
       "lists the stocks by name, and custom:page=...,grid=...,label=... describes any "
       "other"},
      {"4226",
       "unknown label stock '4226' (did you mean 'herma-4226'?); 'vellotagger --stocks' "
       "lists the stocks by name, and custom:page=...,grid=...,label=... describes any "
       "other"},
      {"", "a label stock needs a name, as in avery-5160, or custom:..."},
      {"  ", "a label stock needs a name, as in avery-5160, or custom:..."},
  };
  for (const Lookup& u : unknown) EXPECT_EQ(refusal(chooseStock(u.name, templates)), u.found);
}

// ---- the default stock ----

TEST(DefaultStock, LetterAndA4GetTheirAddressSheetAndOtherPaperTheNearerOne) {
  // The rows agree with going by width alone. Letter is 215.9 mm wide and A4 210 mm, so the border
  // lies near 213 mm. Executive, 184.15 mm wide, goes to the A4 sheet although its height of 266.7
  // mm is nearer to Letter's 279.4 mm; A3, 297 mm wide, goes to the Letter sheet although its
  // height is nearer to A4's.
  const std::pair<PaperSize, const char*> cases[] = {
      {LetterPaper, "avery-5160"},
      {A4Paper, "avery-l7160"},
      {{LetterPaper.height, LetterPaper.width}, "avery-5160"},  // landscape
      {{8.5 * In, 14 * In}, "avery-5160"},                      // US Legal
      {{148 * Mm, 210 * Mm}, "avery-l7160"},                    // A5
      {{297 * Mm, 420 * Mm}, "avery-5160"},                     // A3: nearer to Letter in width
      {{7.25 * In, 10.5 * In}, "avery-l7160"},                  // US Executive
  };
  for (const auto& [paper, name] : cases)
    EXPECT_EQ(defaultStock(paper).name, name) << paper.width << " x " << paper.height;
}

// ---- offsets ----

TEST(PrinterOffset, MillimetresOrAUnitForEachNumber) {
  struct Good {
    const char* text;
    // Expected in points, whatever unit the text uses.
    double x, y;
  };
  // A number without a unit is in millimetres, also when the other one has a unit. Signs and
  // blanks around a number are accepted, and an empty text means no offset, not an error.
  const Good good[] = {
      {"1.5,-0.8", 1.5 * Mm, -0.8 * Mm},
      {"0.05in,0in", 0.05 * In, 0},
      {"-2pt,3pt", -2, 3},
      {"+1, 2mm", 1 * Mm, 2 * Mm},
      {" 0 , 0 ", 0, 0},
      {"", 0, 0},
  };
  for (const Good& g : good) {
    const Parsed<PageOffset> offset = parseOffset(g.text);
    // Ends the test on a refusal, since the offset is read through the result just below.
    ASSERT_TRUE(offset) << g.text;
    // The conversion to points may differ in the last bits from the product written in the table,
    // so a tiny difference is allowed.
    EXPECT_NEAR(offset->x, g.x, 1e-9) << g.text;
    EXPECT_NEAR(offset->y, g.y, 1e-9) << g.text;
  }
  // 1e308 mm is beyond any number in points.
  for (const char* bad : {"1.5", "1.5,", ",1", "1,2,3", "1cm,2", "a,b", "1.5;-0.8", "1 mm,2",
                          "inf,0", "0x1,2", "1e308,1e308", "0,-1e308in"}) {
    // One sentence serves every fault and quotes the text as it was given. Among the texts are
    // forms that common number readers accept, such as inf and the hexadecimal 0x1, and a blank
    // between a number and its unit.
    EXPECT_EQ(parseOffset(bad).problem().text,
              "offset '" + std::string(bad) +
                  "': give x,y in mm, or each with in or pt, as in 1.5,-0.8 or 0.05in,0in");
  }
}

// ---- the table of built-in stocks ----

TEST(StockTable, LinesThatGiveNoStockAreNamedByNumber) {
  const std::string table =
      "# a comment\n"
      "\n"
      "acme-1 page=a4,grid=1x1,label=50x50mm A square\n"
      "acme-2 same=acme-1\n"
      "acme-3 same=acme-1 The same, sold in tens\n"
      "acme-4 same=acme-9\n"
      "Acme-5 page=a4,grid=1x1,label=50x50mm Upper case\n"
      "acme-1 page=a4,grid=1x1,label=60x60mm Twice\n"
      "acme-6 page=a4,grid=1x1,label=50mm Bad label\n"
      "acme-7\n";
  std::vector<std::string> problems;
  const std::vector<LabelStock> stocks = parseStockTable(table, problems);
  ASSERT_EQ(stocks.size(), 3u);
  EXPECT_EQ(stocks[0].description, "A square");
  EXPECT_EQ(stocks[1].name, "acme-2");
  // An entry with same= and no description of its own takes the other's and adds whose it is;
  // acme-3, below, brings its own and keeps it as written.
  EXPECT_EQ(stocks[1].description, "A square, as acme-1");
  EXPECT_EQ(stocks[1].labelWidth, stocks[0].labelWidth);
  EXPECT_EQ(stocks[2].description, "The same, sold in tens");
  // One sentence for each faulty line, in the order of the table. A bad field has the same wording
  // as in a custom: stock but with the line number in place of "custom stock". The second acme-1
  // is refused and does not replace the first, as the three stocks above show.
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                "line 6: same=acme-9: no such stock above",
                "line 7: name 'Acme-5' must be in lower case",
                "line 8: name 'acme-1' is given twice",
                "line 9: 'label=50mm': give WIDTHxHEIGHT with a unit (mm, in or pt), as in "
                "label=63.5x38.1mm",
                "line 10: a name needs its fields",
            }));
}

}  // namespace
}  // namespace vt::test
