// SPDX-License-Identifier: MIT
#include "printing/stock_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printing/label_stocks.h"

namespace vt::test {
namespace {

using Lines = std::vector<std::string>;

// Copies a built-in stock and changes the name and description alone, so size, pitch, grid and
// page stay those of builtIn. The result of findStock is dereferenced unchecked: builtIn must be a
// name in builtInStocks().
LabelStock stockNamed(const char* builtIn, const char* name, const char* description) {
  LabelStock stock = *findStock(builtInStocks(), builtIn);
  stock.name = name;
  stock.description = description;
  return stock;
}

struct ListingTest : ::testing::Test {
  std::vector<LabelStock> builtIn = {
      *findStock(builtInStocks(), "avery-5160"), *findStock(builtInStocks(), "avery-l7163"),
      *findStock(builtInStocks(), "dymo-99010"), *findStock(builtInStocks(), "generic-4x6in")};
  // Three templates, of which one is listed: the second has the name of a built-in stock, the
  // third that of the first template. The grid tells which herma-4226 won, since avery-l7160 has 3
  // x 7 labels and avery-5161 another layout.
  std::vector<LabelStock> templates = {
      stockNamed("avery-l7160", "herma-4226", "Etiketten A4"),
      stockNamed("avery-5161", "avery-5160", "A template of a built-in name"),
      stockNamed("avery-5161", "herma-4226", "The same name twice"),
  };
};

// Seven stocks go in and five lines come out. Columns are as wide as their widest entry plus two
// blanks: generic-4x6in has 13 characters, so avery-5160 with 10 is followed by five blanks.
TEST_F(ListingTest, OneLineAStockInColumnsBuiltInFirst) {
  EXPECT_EQ(stockListing(builtIn, templates, ""),
            (Lines{
                "avery-5160     sheet  3 x 10  2.625 x 1 in    Letter      Address labels, 2-5/8 "
                "x 1 in, 30 a sheet",
                "avery-l7163    sheet  2 x 7   99.1 x 38.1 mm  A4          Address labels, 99.1 x "
                "38.1 mm, 14 a sheet",
                "dymo-99010     roll   1 x 1   28 x 89 mm      28 x 89 mm  Address labels on a "
                "roll, 28 x 89 mm, LabelWriter",
                "generic-4x6in  roll   1 x 1   4 x 6 in        4 x 6 in    Shipping labels on a "
                "roll, 4 x 6 in, thermal printers",
                "herma-4226     sheet  3 x 7   63.5 x 38.1 mm  A4          Etiketten A4",
            }));
}

// Widths are worked out from the lines that are kept: with the sheets gone, "roll" is followed by
// two blanks, not three as in the full listing.
TEST_F(ListingTest, AWordKeepsTheStocksWithItInNameOrDescriptionCaseIgnored) {
  const std::pair<const char*, Lines> cases[] = {
      {"ROLL",
       {"dymo-99010     roll  1 x 1  28 x 89 mm  28 x 89 mm  Address labels on a roll, 28 x 89 "
        "mm, LabelWriter",
        "generic-4x6in  roll  1 x 1  4 x 6 in    4 x 6 in    Shipping labels on a roll, 4 x 6 "
        "in, thermal printers"}},
      // In the name, or at the start of a word of the description: not in "thermal".
      {"Herma", {"herma-4226  sheet  3 x 7  63.5 x 38.1 mm  A4  Etiketten A4"}},
      {"etik", {"herma-4226  sheet  3 x 7  63.5 x 38.1 mm  A4  Etiketten A4"}},
      {"tiketten", {}},
      {"l716",
       {"avery-l7163  sheet  2 x 7  99.1 x 38.1 mm  A4  Address labels, 99.1 x 38.1 mm, "
        "14 a sheet"}},
      {"no such stock", {}},
  };
  for (const auto& [word, lines] : cases) EXPECT_EQ(stockListing(builtIn, templates, word), lines);
}

TEST_F(ListingTest, ATemplateOfImpossibleGeometryIsLeftOut) {
  LabelStock overlapping = stockNamed("avery-l7160", "acme-1", "Overlapping");
  // With a pitch of half the width, each label would cover half of its neighbour.
  overlapping.pitchX = overlapping.labelWidth / 2;
  EXPECT_EQ(stockListing({}, {overlapping, templates[0]}, ""),
            (Lines{"herma-4226  sheet  3 x 7  63.5 x 38.1 mm  A4  Etiketten A4"}));
}

// A template's figures in points come out of the conversion a hair off the maker's millimetres.
TEST(StockListing, SizesAreShownAsTheMakerGivesThem) {
  LabelStock stock = stockNamed("avery-l7160", "databecker-0526", "Address Labels");
  stock.labelWidth = stock.pitchX = 198.425;   // 69.99993 mm
  stock.labelHeight = stock.pitchY = 102.047;  // 35.99991 mm
  // Three labels of 198.425 points take 595.275, and A4 is about 595.276 wide. A left margin would
  // push the third label off the sheet, and impossible geometry is not listed.
  stock.originX = 0;
  EXPECT_EQ(stockListing({}, {stock}, ""),
            (Lines{"databecker-0526  sheet  3 x 7  70 x 36 mm  A4  Address Labels"}));
}

TEST(StockListing, EveryBuiltInStockIsListed) {
  const Lines lines = stockListing(builtInStocks(), {}, "");
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(lines.size(), builtInStocks().size());
  // The blank after the name keeps a longer name with the same beginning from matching.
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].rfind(builtInStocks()[i].name + " ", 0), 0u) << lines[i];
}

}  // namespace
}  // namespace vt::test
