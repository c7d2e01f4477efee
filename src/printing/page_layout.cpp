/*
 * Works out where labels lie on a page, how large their text can be and whether a job fits its
 * stock. fillSheets turns the user's start column and start label into a SheetFill; labelPosition
 * then maps the nth label of the job to a page, column and row, and placeLabel turns such a place
 * into coordinates. The user counts columns and labels from 1, while SheetFill and the positions
 * count from 0. Lengths are in points and become millimetres only in messages.
 */
#include "printing/page_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace vt {

namespace {

// A value of -0.04 rounds to minus zero, and adding 0.0 makes that plain zero, so it prints as
// "0.0".
std::string number(double value) {
  char text[32];
  // Rounded first, so that nothing prints as "-0.0".
  std::snprintf(text, sizeof text, "%.1f", std::round(value * 10) / 10 + 0.0);
  return text;
}

std::string millimetres(double points) {
  return number(points / PointsPerMillimetre);
}

// The ends of an allowed range, rounded inwards to a tenth of a millimetre, so that every
// value shown is allowed; the small slack absorbs the rounding of the unit conversions.
std::string rangeInMillimetres(double lowest, double highest) {
  constexpr double Slack = 1e-6;
  // Ends of -4.75 and 4.75 mm are shown as -4.7 to 4.7. Without the slack, an end of 5 mm that
  // came out a hair under 5 would be shown as 4.9.
  const double low = std::ceil(lowest / PointsPerMillimetre * 10 - Slack) / 10;
  const double high = std::floor(highest / PointsPerMillimetre * 10 + Slack) / 10;
  return number(low) + " to " + number(high) + " mm";
}

std::string columnRange(int first, int last) {
  return first == last ? "column " + std::to_string(first)
                       : "columns " + std::to_string(first) + " to " + std::to_string(last);
}

// The printable area's size along the lines and across them.
struct TextSpan {
  double along = 0;
  double across = 0;
};

TextSpan textSpan(const LabelStock& stock) {
  const double width = stock.labelWidth - 2 * stock.margin;
  const double height = stock.labelHeight - 2 * stock.margin;
  // On a turned label the lines run along its height, so the two measures change places.
  return labelTurned(stock) ? TextSpan{height, width} : TextSpan{width, height};
}

// Trailing blanks print nothing, so they do not make a line longer.
std::size_t inkedLength(const std::string& line) {
  const std::size_t last = line.find_last_not_of(' ');
  return last == std::string::npos ? 0 : last + 1;
}

}  // namespace

bool labelTurned(const LabelStock& stock) {
  // Only a roll label taller than it is wide is turned; labels on sheets stay upright whatever
  // their shape.
  return stock.roll && stock.labelWidth < stock.labelHeight;
}

LabelLines widestLabel() {
  LabelLines lines;
  lines.fill(std::string(MessageWidth, 'X'));
  return lines;
}

double labelFontSize(const LabelStock& stock, const LabelLines& lines) {
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, inkedLength(line));
  const TextSpan span = textSpan(stock);
  // The size is the smallest of three limits: the largest font allowed, the height that all the
  // lines need together, and the width that the longest line needs. Lines that are all blank set
  // no width limit, which also avoids dividing by zero.
  double size = std::min(LargestFontSize, span.across / (MessageLineCount * FontLineHeight));
  if (longest > 0) size = std::min(size, span.along / (static_cast<double>(longest) * FontAdvance));
  // Margins wider than the label make the span negative, and the size then becomes 0.
  return std::max(size, 0.0);
}

PlacedLabel placeLabel(const LabelStock& stock, PageOffset offset, int column, int row,
                       double fontSize) {
  PlacedLabel label;
  // column and row count from 0, and the offset moves the edge and the text area alike.
  label.edge = {stock.originX + column * stock.pitchX + offset.x,
                stock.originY + row * stock.pitchY + offset.y, stock.labelWidth, stock.labelHeight};
  label.cornerRadius = stock.cornerRadius;
  label.text = {label.edge.x + stock.margin, label.edge.y + stock.margin,
                stock.labelWidth - 2 * stock.margin, stock.labelHeight - 2 * stock.margin};
  label.turned = labelTurned(stock);
  label.fontSize = fontSize;
  return label;
}

// Only the labels in the job's columns count here. With firstColumn 1, two columns, ten rows and
// firstLabel 3, a sheet holds 20; label n = 18 is at 21, which is page 1, column 2, row 0.
// columnCount and rows must be at least 1, as both are divided by.
LabelPosition labelPosition(const SheetFill& fill, int64_t n) {
  const int64_t perSheet = int64_t{fill.columnCount} * fill.rows;
  const int64_t at = fill.firstLabel + n;
  const int64_t onSheet = at % perSheet;
  return {at / perSheet, fill.firstColumn + static_cast<int>(onSheet % fill.columnCount),
          static_cast<int>(onSheet / fill.columnCount)};
}

int64_t pageCount(const SheetFill& fill, int64_t labels) {
  if (labels <= 0) return 0;
  // Places skipped before the first label count too: with 20 to a sheet and firstLabel 3, 17
  // labels fill one page and 18 need two.
  return labelPosition(fill, labels - 1).page + 1;
}

FillChoice fillSheets(const LabelStock& stock, int startColumn, int columnCount, int startLabel,
                      std::string_view startLabelAsGiven) {
  FillChoice choice;
  // On three columns, starting at column 2 with three columns would end at column 4 and is
  // refused.
  const int lastColumn = startColumn + columnCount - 1;
  if (lastColumn > stock.columns) {
    choice.problem = {"Columns " + std::to_string(startColumn) + " to " +
                          std::to_string(lastColumn) + " do not fit " + stock.name +
                          ", which has " + std::to_string(stock.columns) +
                          (stock.columns == 1 ? " column." : " columns."),
                      "On it, columns and starting column together are at most " +
                          std::to_string(stock.columns + 1) + "."};
    return choice;
  }
  // The last label of the sheet in the job's columns is the last it can start at.
  const int lastStart = (stock.rows - 1) * stock.columns + lastColumn;
  // On a sheet of 3 x 10 with the job in columns 1 and 2, the last start is 9 * 3 + 2 = 29; label
  // 30 lies in column 3 with no row after it.
  if (startLabel < 1 || startLabel > lastStart) {
    choice.problem = {"Start label " +
                          (startLabelAsGiven.empty() ? std::to_string(startLabel)
                                                     : std::string(startLabelAsGiven)) +
                          " leaves no label of " + columnRange(startColumn, lastColumn) +
                          " on a sheet of " + stock.name + ".",
                      "Start labels 1 to " + std::to_string(lastStart) + " do, on its " +
                          std::to_string(stock.columns) + " x " + std::to_string(stock.rows) +
                          " labels."};
    return choice;
  }
  // A start label in another column moves on to the next label in the job's columns.
  const int row = (startLabel - 1) / stock.columns;
  // On that same sheet, start label 5 is row 1, column 2, and gives firstLabel 1 * 2 + 1 = 3.
  // Start label 6 is in column 3, past the job's columns, so it moves to the next row and gives 2
  // * 2 = 4. The check above ensures that this next row exists.
  const int column = (startLabel - 1) % stock.columns + 1;
  const int firstInRow = column < startColumn ? 0 : column - startColumn;
  choice.fill = {startColumn - 1, columnCount, stock.rows,
                 column > lastColumn ? (row + 1) * columnCount : row * columnCount + firstInRow};
  return choice;
}

PageProblem offsetProblem(const LabelStock& stock, PageOffset offset, std::string_view printer) {
  // The printable areas of the sheet's outer labels, unshifted.
  const PlacedLabel first = placeLabel(stock, {}, 0, 0, 0);
  const PlacedLabel last = placeLabel(stock, {}, stock.columns - 1, stock.rows - 1, 0);
  // The limits come from the text areas, not the label edges, so an offset may push a label's
  // margin off the page but not its printable area. A text area that begins 14 points from the
  // left edge allows a shift of up to 14 points to the left.
  const double leftmost = -first.text.x;
  const double rightmost = stock.page.width - (last.text.x + last.text.width);
  const double highest = -first.text.y;
  const double lowest = stock.page.height - (last.text.y + last.text.height);
  if (offset.x >= leftmost && offset.x <= rightmost && offset.y >= highest && offset.y <= lowest)
    return {};
  return {"The offset " + millimetres(offset.x) + "," + millimetres(offset.y) + " mm of " +
              std::string(printer) + " moves labels off the page.",
          "It may be " + rangeInMillimetres(leftmost, rightmost) + " across and " +
              rangeInMillimetres(highest, lowest) + " down."};
}

}  // namespace vt
