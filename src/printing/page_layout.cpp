// SPDX-License-Identifier: MIT
#include "printing/page_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace vt {

namespace {

std::string tenths(double value) {
  char text[32];
  // Rounded first, so that nothing prints as "-0.0".
  std::snprintf(text, sizeof text, "%.1f", std::round(value * 10) / 10 + 0.0);
  return text;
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

double labelFontSize(const LabelStock& stock, const TextMeasure& measure) {
  const TextSpan span = textSpan(stock);
  double size = LargestFontSize;
  if (measure.lineHeight > 0)
    size = std::min(size, span.across / (MessageLineCount * measure.lineHeight));
  if (measure.width > 0) size = std::min(size, span.along / measure.width);
  return std::max(size, 0.0);
}

double labelFontSize(const LabelStock& stock, const LabelLines& lines) {
  return labelFontSize(stock, monospacedMeasure(lines));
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

Expected<SheetFill, PlanProblem> fillSheets(const LabelStock& stock, int startColumn,
                                            int columnCount, int startLabel,
                                            std::string_view startLabelAsGiven) {
  const int lastColumn = startColumn + columnCount - 1;
  if (lastColumn > stock.columns)
    return PlanProblem{ColumnsOffStock{stock.name, stock.columns, startColumn, lastColumn}};
  // The last label of the sheet in the job's columns is the last it can start at.
  const int lastStart = (stock.rows - 1) * stock.columns + lastColumn;
  if (startLabel < 1 || startLabel > lastStart)
    return PlanProblem{StartLabelOffSheet{
        startLabelAsGiven.empty() ? std::to_string(startLabel) : std::string(startLabelAsGiven),
        stock.name, stock.columns, stock.rows, startColumn, lastColumn, lastStart}};
  // A start label in another column moves on to the next label in the job's columns.
  const int row = (startLabel - 1) / stock.columns;
  const int column = (startLabel - 1) % stock.columns + 1;
  const int firstInRow = column < startColumn ? 0 : column - startColumn;
  return SheetFill{startColumn - 1, columnCount, stock.rows,
                   column > lastColumn ? (row + 1) * columnCount : row * columnCount + firstInRow};
}

std::optional<PlanProblem> offsetProblem(const LabelStock& stock, PageOffset offset, int printer,
                                         std::string_view given) {
  // The printable areas of the sheet's outer labels, unshifted, held to the page as the
  // stock's labels are: a stock that passes its check can be printed at no offset.
  const Box first = placeLabel(stock, {}, 0, 0, 0).text;
  const Box last = placeLabel(stock, {}, stock.columns - 1, stock.rows - 1, 0).text;
  const ShiftRange across = shiftsOnPage(first.x, last.x + last.width, stock.page.width);
  const ShiftRange down = shiftsOnPage(first.y, last.y + last.height, stock.page.height);
  if (across.holds(offset.x) && down.holds(offset.y)) return std::nullopt;
  return PlanProblem{OffsetOffPage{
      printer, std::string(given), {across.lowest, down.lowest}, {across.highest, down.highest}}};
}

std::string millimetreRangeText(double lowest, double highest) {
  // The slack absorbs the rounding of the unit conversions.
  constexpr double Slack = 1e-6;
  const double low = std::ceil(lowest / PointsPerMillimetre * 10 - Slack) / 10;
  const double high = std::floor(highest / PointsPerMillimetre * 10 + Slack) / 10;
  return tenths(low) + " to " + tenths(high) + " mm";
}

}  // namespace vt
