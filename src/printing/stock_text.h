// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/label_stock.h"

namespace vt {

// How label stocks are written: lengths as a number and a unit, mm, in or pt; names and
// fields in any letter case.

// Two lengths in points, across and down.
struct LengthPair {
  double first = 0;
  double second = 0;
};

// "63.5mm", "0.05in", "12pt" in points; a bare number takes defaultUnit, and without one it
// is refused, but for 0. Nothing for any other text. A number too large for points ("1e308mm")
// gives an infinity, which the caller's bounds refuse.
std::optional<double> parseLength(std::string_view text, std::string_view defaultUnit = {});

// "WIDTHxHEIGHT": one unit after the pair serves both numbers ("63.5x38.1mm"), or each has
// its own ("2.5inx38mm").
std::optional<LengthPair> parseLengthPair(std::string_view text);

// The text without the blanks before and after it.
std::string_view trimBlanks(std::string_view text);

// The text with the letters A to Z in lower case.
std::string lowerCase(std::string_view text);

// Whether two papers are the same size to within a point, as figures rounded to a unit give.
bool samePaper(PaperSize a, PaperSize b);

// A paper's name for people: "A4", "Letter", "Legal", "A3", else its size in
// millimetres ("100 x 150 mm").
std::string paperName(PaperSize paper);

// The unit a stock is best told in: inches on US paper, millimetres on A4, and on other paper
// inches where the page and the label are whole sixteenths of an inch, millimetres otherwise.
std::string_view displayUnit(const LabelStock& stock);

// A length in a unit for people to read: at most four decimals, no trailing zeros ("2.625").
std::string formatLength(double points, std::string_view unit);
// A width and a height in that form, the unit once after them: "2.625 x 1 in".
std::string formatSize(double width, double height, std::string_view unit);

}  // namespace vt
