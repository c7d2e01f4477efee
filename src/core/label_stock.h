// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "core/label_job.h"

namespace vt {

// Lengths on paper are in points, 1/72 inch, the unit of PDF pages; positions are measured
// from the page's top-left corner, y growing downwards.
constexpr double PointsPerInch = 72.0;
constexpr double PointsPerMillimetre = 72.0 / 25.4;

struct PaperSize {
  double width = 0;
  double height = 0;
  friend bool operator==(const PaperSize&, const PaperSize&) = default;
};
constexpr PaperSize LetterPaper{8.5 * PointsPerInch, 11 * PointsPerInch};
constexpr PaperSize A4Paper{210 * PointsPerMillimetre, 297 * PointsPerMillimetre};

// The printable margin inside a label where a stock gives none: close to the edge, clear of it.
constexpr double DefaultLabelMargin = 1.5 * PointsPerMillimetre;

// A label stock: a sheet of labels in a grid, or a roll of one label per page.
struct LabelStock {
  std::string name;  // as the user names it: "avery-5160", "dymo-99010", "custom"
  std::string description;
  bool roll = false;
  PaperSize page;
  double labelWidth = 0;
  double labelHeight = 0;
  double cornerRadius = 0;
  int columns = 1;
  int rows = 1;
  double pitchX = 0;   // from one label's left edge to the next one's
  double pitchY = 0;   // from one label's top edge to the one's below
  double originX = 0;  // the first label's top-left corner
  double originY = 0;
  double margin = 0;  // the printable margin inside a label, on every side
};

// A stock's name as written in any letter case, or as maker and part number with blanks:
// lower case, each blank a hyphen ("Brother DK 11201" gives "brother-dk-11201").
inline std::string canonicalStockName(std::string_view name) {
  std::string canonical(name);
  for (char& c : canonical) c = c == ' ' ? '-' : lowerCaseLetter(c);
  return canonical;
}

}  // namespace vt
