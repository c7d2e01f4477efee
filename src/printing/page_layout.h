// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/label_stock.h"
#include "core/page_output.h"
#include "core/status.h"
#include "printing/label_stocks.h"
#include "printing/plan_problems.h"

namespace vt {

// A roll label fed narrow side first gets its lines along its long side.
bool labelTurned(const LabelStock& stock);

// Five lines of MessageWidth X's: the alignment test label, and the widest label there is.
LabelLines widestLabel();

// The one font size of a job's labels: the largest, at most LargestFontSize, at which its
// longest line and five lines, as its font measures them, fit the printable area of a label.
double labelFontSize(const LabelStock& stock, const TextMeasure& measure);
// The same in the default font, for lines it has every character of.
double labelFontSize(const LabelStock& stock, const LabelLines& lines);

// The label in column and row (from 0) of a sheet, shifted by the offset.
PlacedLabel placeLabel(const LabelStock& stock, PageOffset offset, int column, int row,
                       double fontSize);

// Where one label of a job goes: its page (from 0) and its place on that page.
struct LabelPosition {
  int64_t page = 0;
  int column = 0;
  int row = 0;
  friend bool operator==(const LabelPosition&, const LabelPosition&) = default;
};

// Which labels of the sheets a job fills: the label columns firstColumn to firstColumn +
// columnCount - 1 (from 0), row after row, beginning at the job's first label, which is
// counted among the labels of those columns (row * columnCount + column - firstColumn).
struct SheetFill {
  int firstColumn = 0;
  int columnCount = 1;
  int rows = 1;
  int firstLabel = 0;
};
// The position of the job's label n (from 0); later sheets start at their first label.
LabelPosition labelPosition(const SheetFill& fill, int64_t n);
int64_t pageCount(const SheetFill& fill, int64_t labels);

// The labels of columnCount columns from startColumn (both from 1) with the start label
// (from 1, across then down), or why the stock cannot take them. A refused start label is
// named as the user wrote it, where given: a value beyond 32 bits reaches here as the largest
// one.
Expected<SheetFill, PlanProblem> fillSheets(const LabelStock& stock, int startColumn,
                                            int columnCount, int startLabel = 1,
                                            std::string_view startLabelAsGiven = {});

// Why an offset on the printer, given as the text it was read from, moves a label's printable
// area off the page; nothing when it does not.
std::optional<PlanProblem> offsetProblem(const LabelStock& stock, PageOffset offset, int printer,
                                         std::string_view given);

// A range of points in millimetres for messages, to a tenth and rounded inwards, so that
// every value shown is inside it ("-6.3 to 6.3 mm").
std::string millimetreRangeText(double lowest, double highest);

}  // namespace vt
