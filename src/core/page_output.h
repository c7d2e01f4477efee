// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/code_page.h"
#include "core/label_job.h"
#include "core/label_stock.h"
#include "core/status.h"

namespace vt {

class MissingCharacters;
class PrinterTarget;

// The default font of printed labels (DejaVu Sans Mono, which has every code page 437 glyph),
// monospaced: a character's advance and the distance from one line to the next, in ems.
constexpr char DefaultFontName[] = "DejaVu Sans Mono";
constexpr double FontAdvance = 1233.0 / 2048.0;
constexpr double FontLineHeight = 2384.0 / 2048.0;
constexpr double LargestFontSize = 12.0;

// Where each line stands across the label's printable area, and the block of lines in it
// from top to bottom.
enum class LineAlign { Left, Center };
enum class BlockAlign { Top, Middle };

// How a job's lines are set: a font as fontconfig names it ("Liberation Serif Bold"), empty
// for the default, and where the lines stand.
struct TextStyle {
  std::string font;
  LineAlign align = LineAlign::Left;
  BlockAlign valign = BlockAlign::Middle;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Lines as a font sets them, in ems: the advance of the widest and the distance from one
// line to the next.
struct TextMeasure {
  double width = 0;
  double lineHeight = FontLineHeight;
  friend bool operator==(const TextMeasure&, const TextMeasure&) = default;
};

// The font a name gives: its family and style ("DejaVu Sans Bold"), and whether that is the
// family the name asked for.
struct FontFound {
  std::string used;
  bool asked = true;
};

// The measure of lines in the default font, a character to an advance: right for the
// characters it has that take no shaping. Trailing blanks print nothing and do not count.
inline TextMeasure monospacedMeasure(const LabelLines& lines) {
  std::size_t longest = 0;
  for (const std::string& line : lines) {
    std::string_view rest = std::string_view(line).substr(0, line.find_last_not_of(' ') + 1);
    // A character as decodeUtf8 takes it: a byte that is not UTF-8 is drawn as a U+FFFD.
    std::size_t characters = 0;
    for (; !rest.empty(); ++characters) rest.remove_prefix(decodeUtf8(rest).length);
    longest = std::max(longest, characters);
  }
  return {static_cast<double>(longest) * FontAdvance, FontLineHeight};
}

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
  LineAlign align = LineAlign::Left;
  BlockAlign valign = BlockAlign::Middle;
  friend bool operator==(const PlacedLabel&, const PlacedLabel&) = default;
};

// A document of pages made as a job goes. Every step returns Ok or the status of the step
// that failed, a failed write with the target's words; after a failure nothing more is drawn
// or sent.
class PageDocument {
 public:
  virtual ~PageDocument() = default;
  virtual Status beginPage() = 0;
  // UTF-8 lines in the label's printable area, which clips them, placed as the label says.
  // A character no installed font has is drawn as the missing-glyph box and noted in
  // `missing` when one is given, as the label is drawn.
  virtual Status drawLabel(const PlacedLabel& label, const LabelLines& lines,
                           MissingCharacters* missing = nullptr) = 0;
  // A line of small print in the area, left-aligned from its top: what the test page says of
  // the font.
  virtual Status drawCaption(const Box& /*area*/, const std::string& /*text*/) { return {}; }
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
  // The lines as the font sets them, which the font size is found from.
  virtual TextMeasure measure(const std::string& /*font*/, const LabelLines& lines) {
    return monospacedMeasure(lines);
  }
  // The font fontconfig gives for the name, which is another than the one asked for where
  // that one is not installed.
  virtual FontFound findFont(const std::string& font) {
    return {font.empty() ? DefaultFontName : font, true};
  }
  // A document whose labels are set in the style's font.
  virtual std::unique_ptr<PageDocument> startDocument(PrinterTarget& output, PaperSize page,
                                                      const TextStyle& style = {}) = 0;
  // Whether every page gets the outline of each label of its sheet, used or not: a preview's
  // pages, which are held against nothing but the eye.
  virtual bool outlinesLabels() const { return false; }
};

}  // namespace vt
