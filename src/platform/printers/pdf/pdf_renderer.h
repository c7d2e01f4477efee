// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "core/page_output.h"
#include "platform/printers/pdf/page_surfaces.h"

namespace vt {

// PDF pages drawn with cairo in DejaVu Sans Mono, streamed into the target as they are made.
std::unique_ptr<PageRenderer> makePdfRenderer();
// A document of label pages drawn on the surfaces given: PDF, PostScript, SVG or PNG pages,
// or a preview's picture. Label outlines are `outlineWidth` points wide (0: the PDF's own);
// nothing when the labels' font is not installed.
std::unique_ptr<PageDocument> makePageDocument(std::unique_ptr<PageSurfaces> surfaces,
                                               PaperSize page, double outlineWidth = 0);
// Why no page can be drawn (the font is not installed), or empty.
std::string pdfRendererProblem();

}  // namespace vt
