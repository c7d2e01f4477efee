// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/label_stock.h"
#include "core/status.h"

namespace vt {

// The label stocks the program knows without any other package, in the makers' figures.
const std::vector<LabelStock>& builtInStocks();

// The stock of that name in a list, or nullptr.
const LabelStock* findStock(const std::vector<LabelStock>& stocks, std::string_view name);

// A name that no stock has, and a known name it may be short for ("5160": avery-5160).
struct UnknownStock {
  std::string name;
  std::string nearName;  // empty when none is near
  friend bool operator==(const UnknownStock&, const UnknownStock&) = default;
};
// Why a name gives no stock: no stock has it, or what it describes cannot be (a sentence
// naming the value and what is allowed).
using StockProblem = std::variant<UnknownStock, Problem>;

// The stock a name gives: a built-in or template stock by its name, BRAND-PART with case
// ignored, or a one-line "custom:" description.
Expected<LabelStock, StockProblem> chooseStock(std::string_view name,
                                               const std::vector<LabelStock>& templateStocks);

// The stock of a printer that takes pages and has none set: the common three-across address
// sheet for its paper, Avery 5160 on Letter, Avery L7160 on A4. Any other paper gets the one
// of the two whose paper is nearer in width, then in height (US Legal gets Avery 5160).
LabelStock defaultStock(PaperSize paper);

// What is wrong with a stock's geometry, in one sentence naming the value and what is
// allowed; empty for a stock whose labels lie side by side on the page without overlapping.
std::string stockProblem(const LabelStock& stock);

// The sizes a stock may have: a label at least 1 mm across and down, for any text to fit, and
// no length beyond 200 in (5080 mm) either way, the largest page PDF readers take.
constexpr double ShortestSide = 1 * PointsPerMillimetre;
constexpr double LongestLength = 200 * PointsPerInch;
constexpr std::string_view LongestLengthText = "200 in (5080 mm)";

// Figures rounded to a hundredth of an inch or a tenth of a millimetre may overlap or overrun
// the page by a hair where the real labels do not, and a printer places a page less closely
// than that: the stock's check and the printer offset's allow that much, in points.
constexpr double RoundingTolerance = 0.75;

// The shifts along one side of a page that keep what lies from start to end (in points from
// the page's edge) on a page of that length, to within RoundingTolerance.
struct ShiftRange {
  double lowest = 0;
  double highest = 0;
  bool holds(double shift) const { return shift >= lowest && shift <= highest; }
};
ShiftRange shiftsOnPage(double start, double end, double length);

// A shift of everything printed on one printer, in points, right and down positive: for a
// printer whose feed is off by a little.
struct PageOffset {
  double x = 0;
  double y = 0;
  friend bool operator==(const PageOffset&, const PageOffset&) = default;
};

// A printer's offset, "x,y" in mm or each with in or pt ("1.5,-0.8", "0.05in,0in"), each a
// number of points there is (not 1e308 mm). An empty text is no offset.
Parsed<PageOffset> parseOffset(std::string_view text);

}  // namespace vt
