// SPDX-License-Identifier: MIT
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "core/label_job.h"
#include "core/page_output.h"

namespace vt {

class MissingCharacters;

// A label's lines as its font sets them, to be drawn as often as the label is placed.
struct SetLabel;

// Where set lines go: the printable area along and across the lines, from the origin.
struct TextArea {
  double along = 0;
  double across = 0;
  LineAlign align = LineAlign::Left;
  BlockAlign valign = BlockAlign::Middle;
};

// The lines of labels set with Pango in one font, with fontconfig's fallback for the
// characters it lacks and Pango's shaping and direction for every script. Lines in the
// default font of characters it has that need no shaping (the common case of Latin
// addresses) are drawn straight from its glyphs, which Pango would set no differently, at a
// fraction of the cost.
class LabelTypesetter {
 public:
  // The font as Pango names it ("DejaVu Sans", "Liberation Serif Bold"), empty for the
  // default; nullptr when no font can be had at all.
  static std::unique_ptr<LabelTypesetter> open(const std::string& font);
  virtual ~LabelTypesetter() = default;

  // The family and style fontconfig gave for the font asked ("DejaVu Sans Bold").
  virtual const std::string& used() const = 0;
  // Whether that is the family asked for, not fontconfig's replacement for one it lacks.
  virtual bool isAsked() const = 0;
  virtual TextMeasure measure(const LabelLines& lines) = 0;
  // The lines set in points.
  virtual std::shared_ptr<const SetLabel> set(const LabelLines& lines, double size) = 0;
  // Notes each character of the set lines that no installed font has, once for each time
  // it is there.
  virtual void noteMissing(const SetLabel& label, MissingCharacters& missing) const = 0;
  // Draws set lines in the area from cr's origin, clipped to it.
  virtual void draw(cairo_t* cr, const SetLabel& label, const TextArea& area) = 0;
  // One line of small print at the origin, its top there, never clipped.
  virtual void drawCaption(cairo_t* cr, const std::string& text, double size) = 0;
};

}  // namespace vt
