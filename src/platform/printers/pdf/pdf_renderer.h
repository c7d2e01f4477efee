// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "core/page_output.h"
#include "platform/printers/pdf/page_surfaces.h"

namespace vt {

// Pages whose lines are set with Pango, as the PDF's are: every kind of output and the
// preview measure and name the font alike, so that what is shown is what prints.
class TypesetRenderer : public PageRenderer {
 public:
  TextMeasure measure(const std::string& font, const LabelLines& lines) override;
  FontFound findFont(const std::string& font) override;
};

// PDF pages drawn with cairo, their lines set with Pango in the job's font, streamed into the
// target as they are made.
std::unique_ptr<PageRenderer> makePdfRenderer();
// A document of label pages drawn on the surfaces given: PDF, PostScript, SVG or PNG pages,
// or a preview's picture, the lines set in the style's font. Label outlines are
// `outlineWidth` points wide (0: the PDF's own); nothing when the font cannot be had.
std::unique_ptr<PageDocument> makePageDocument(std::unique_ptr<PageSurfaces> surfaces,
                                               PaperSize page, const TextStyle& style,
                                               double outlineWidth = 0);
// Why no page can be drawn (the font is not installed), or empty.
std::string pdfRendererProblem();

}  // namespace vt
