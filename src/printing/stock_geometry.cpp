// SPDX-License-Identifier: MIT
// The geometry check of label stocks, whatever told them: the built-in table, a custom: line
// or a gLabels template.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "printing/label_stocks.h"
#include "printing/stock_text.h"

namespace vt {

namespace {

constexpr double Tolerance = RoundingTolerance;
// Real sheets have at most 16 labels across and 40 down; far more is no sheet, and its label
// count would overflow.
constexpr int MostColumns = 100;
constexpr int MostRows = 200;

// Runs its checks in a fixed order and reports the first problem found. It keeps a reference to
// the stock, so the stock must outlive the object; stockProblem builds and uses it within one
// call.
class GeometryCheck {
 public:
  explicit GeometryCheck(const LabelStock& stock) : stock_(stock), unit_(displayUnit(stock)) {}

  // Calls each check through a member pointer until one returns a text; an empty string means the
  // stock passed. The order matters: numbers removes NaN, which would make the later comparisons
  // false and so pass them, and sizes bounds the grid before onPage calculates with it.
  std::string problem() const {
    for (std::string (GeometryCheck::*check)() const :
         {&GeometryCheck::numbers, &GeometryCheck::sizes, &GeometryCheck::corners,
          &GeometryCheck::overlaps, &GeometryCheck::onPage, &GeometryCheck::rollShape}) {
      std::string found = (this->*check)();
      if (!found.empty()) return found;
    }
    return {};
  }

 private:
  std::string length(double points) const { return formatLength(points, unit_); }
  std::string size(double width, double height) const { return formatSize(width, height, unit_); }
  std::string withUnit(double points) const { return length(points) + " " + std::string(unit_); }

  // First, so that the messages after it show no number of hundreds of digits.
  std::string numbers() const {
    const LabelStock& s = stock_;
    for (double value : {s.page.width, s.page.height, s.labelWidth, s.labelHeight, s.cornerRadius,
                         s.pitchX, s.pitchY, s.originX, s.originY, s.margin}) {
      // NaN needs its own test, because comparing it with LongestLength gives false and would let
      // it through.
      if (std::isnan(value)) return "a length of the stock is not a number";
      if (std::abs(value) > LongestLength)
        return "a length of the stock is beyond " + std::string(LongestLengthText) + " either way";
    }
    return {};
  }

  std::string sizes() const {
    const LabelStock& s = stock_;
    if (s.labelWidth < ShortestSide || s.labelHeight < ShortestSide)
      return "label " + size(s.labelWidth, s.labelHeight) +
             ": width and height must be at least 1 mm";
    if (s.page.width < ShortestSide || s.page.height < ShortestSide)
      return "page " + size(s.page.width, s.page.height) +
             ": width and height must be at least 1 mm";
    const std::string grid = "grid " + std::to_string(s.columns) + "x" + std::to_string(s.rows);
    if (s.columns < 1 || s.rows < 1) return grid + ": at least one label across and one down";
    if (s.columns > MostColumns || s.rows > MostRows)
      return grid + ": at most " + std::to_string(MostColumns) + " labels across and " +
             std::to_string(MostRows) + " down";
    return {};
  }

  std::string corners() const {
    const LabelStock& s = stock_;
    const double shorter = std::min(s.labelWidth, s.labelHeight);
    // For a label of 72 by 36 points the shorter side is 36, so a radius of 18 passes, and the
    // tolerance forgives a little rounding above that.
    if (s.cornerRadius < 0 || s.cornerRadius > shorter / 2 + Tolerance)
      return "radius " + withUnit(s.cornerRadius) + ": from 0 to half the label's shorter side, " +
             withUnit(shorter / 2);
    // The margin is taken from both sides, so exactly half the shorter side is refused: 18 points
    // on each side of 36 would leave no room to print.
    if (s.margin < 0 || 2 * s.margin >= shorter)
      return "margin " + withUnit(s.margin) + ": from 0 to less than half the label's shorter " +
             "side, " + withUnit(shorter / 2);
    return {};
  }

  std::string overlaps() const {
    const LabelStock& s = stock_;
    // Pitch counts only when there is a second column; with one column it is not checked. A pitch
    // equal to the label width passes, as the labels then just touch.
    if (s.columns > 1 && s.pitchX < s.labelWidth - Tolerance)
      return "labels overlap: pitch across " + withUnit(s.pitchX) +
             " is less than the label width " + withUnit(s.labelWidth);
    if (s.rows > 1 && s.pitchY < s.labelHeight - Tolerance)
      return "labels overlap: pitch down " + withUnit(s.pitchY) +
             " is less than the label height " + withUnit(s.labelHeight);
    return {};
  }

  std::string onPage() const {
    const LabelStock& s = stock_;
    // The last column starts columns - 1 pitches after the first. With origin 10, three columns,
    // pitch 200 and width 190, the right edge is 10 + 400 + 190 = 600.
    const double right = s.originX + (s.columns - 1) * s.pitchX + s.labelWidth;
    const double bottom = s.originY + (s.rows - 1) * s.pitchY + s.labelHeight;
    const ShiftRange across = shiftsOnPage(s.originX, right, s.page.width);
    const ShiftRange down = shiftsOnPage(s.originY, bottom, s.page.height);
    // A lowest shift above 0 means the grid would have to move right or down to get onto the page,
    // so its origin lies before the page's edge by more than the tolerance.
    if (across.lowest > 0 || down.lowest > 0)
      return "origin " + size(s.originX, s.originY) + ": the first label must begin on the page";
    // A highest shift below 0 means the grid would have to move back to fit, so it ends past the
    // page's far edge.
    if (across.highest < 0)
      return "labels leave the page: the last column ends at " + withUnit(right) +
             " and the page is " + withUnit(s.page.width) + " wide";
    if (down.highest < 0)
      return "labels leave the page: the last row ends at " + withUnit(bottom) +
             " and the page is " + withUnit(s.page.height) + " high";
    return {};
  }

  std::string rollShape() const {
    const LabelStock& s = stock_;
    const bool oneLabelPage = s.columns == 1 && s.rows == 1 &&
                              std::abs(s.page.width - s.labelWidth) <= Tolerance &&
                              std::abs(s.page.height - s.labelHeight) <= Tolerance;
    if (s.roll && !oneLabelPage) return "a roll has one label a page, the page the label's size";
    return {};
  }

  const LabelStock& stock_;
  std::string_view unit_;
};

}  // namespace

std::string stockProblem(const LabelStock& stock) {
  return GeometryCheck(stock).problem();
}

// Gives how far a span may move and still lie on a page of this length, widened by the tolerance
// at both ends. A span from 10 to 600 on a page of 612 may move from -10 to 12, before the
// tolerance.
ShiftRange shiftsOnPage(double start, double end, double length) {
  return {-start - RoundingTolerance, length - end + RoundingTolerance};
}

}  // namespace vt
