// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/outcome.h"
#include "screen/console.h"

namespace vt {

// Rows 17 and 18 of the work window: the message row and the detail row.
constexpr int StatusRow = 17;
constexpr int StatusDetailRow = 18;
constexpr int StatusColumn = 6;
// From StatusColumn to the work window's right edge.
constexpr std::size_t StatusWidth = 68;

// The message row, cleared first, in light magenta; the line is ended.
void showStatus(Console& console, std::string_view text);
// A message that may hold outside text, such as a stock's name from the environment: cut to
// the row and drawn as glyphs, so that none of its bytes can move the cursor or scroll.
void showStatusText(Console& console, std::string_view text);
// The detail row, cleared first, in the current colours.
void showStatusDetail(Console& console, std::string_view text);
void clearStatus(Console& console);
// The detail row's cells, from StatusColumn to the window's edge, as they stand: for putting
// back what something drawn over the row for a while has hidden.
std::vector<Cell> statusDetailCells(const Console& console);
// Puts them back; the console's colours stay as they are.
void restoreStatusDetail(Console& console, const std::vector<Cell>& cells);
// Only the message row: a detail such as an earlier file error stays.
void clearStatusMessage(Console& console);

// The two-row I/O error report for a nonzero result code, with a bell.
void showIoErrorReport(Console& console, int code);
// The outcome of a step's result code, with the I/O error report shown when it failed.
Outcome reportResult(Console& console, int code);

}  // namespace vt
