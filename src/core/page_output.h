// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "core/label_job.h"
#include "core/label_stock.h"
#include "core/status.h"

namespace vt {

class PrinterTarget;

// The monospaced font of printed labels (DejaVu Sans Mono, which has every code page 437
// glyph): a character's advance and the distance from one line to the next, in ems.
constexpr double FontAdvance = 1233.0 / 2048.0;
constexpr double FontLineHeight = 2384.0 / 2048.0;
constexpr double LargestFontSize = 12.0;

// A rectangle on the page, in points from the page's top-left corner.
struct Box {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const Box&, const Box&) = default;
};

// One label where it is printed on its page.
struct PlacedLabel {
  Box edge;  // the label itself
  double cornerRadius = 0;
  Box text;  // the printable area inside its margin
  // The lines run along the label's length, a quarter turn clockwise from the page's
  // upright: a roll label fed narrow side first.
  bool turned = false;
  double fontSize = 0;
  friend bool operator==(const PlacedLabel&, const PlacedLabel&) = default;
};

// A document of pages made as a job goes. Every step returns Ok or the status of the step
// that failed, a failed write with the target's words; after a failure nothing more is drawn
// or sent.
class PageDocument {
 public:
  virtual ~PageDocument() = default;
  virtual Status beginPage() = 0;
  // Code page 437 lines, left-aligned from the top of the label's text area.
  virtual Status drawLabel(const PlacedLabel& label, const LabelLines& lines) = 0;
  // A thin outline of the label's edge, for holding the page against a sheet.
  virtual Status drawOutline(const PlacedLabel& label) = 0;
  virtual Status endPage() = 0;
  // Writes out the rest of the document; the target is closed by the caller.
  virtual Status finish() = 0;
};

// Makes PDF documents whose bytes go to a target opened for a PDF job.
class PageRenderer {
 public:
  virtual ~PageRenderer() = default;
  virtual std::unique_ptr<PageDocument> startDocument(PrinterTarget& output, PaperSize page) = 0;
  // Whether every page gets the outline of each label of its sheet, used or not: a preview's
  // pages, which are held against nothing but the eye.
  virtual bool outlinesLabels() const { return false; }
};

}  // namespace vt
