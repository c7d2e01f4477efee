// SPDX-License-Identifier: MIT
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/label_stock.h"
#include "core/page_files.h"
#include "core/status.h"

namespace vt {

class PrinterTarget;

// Where a document's pages are drawn and what becomes of them: one surface for all the pages
// of a PDF or PostScript document, streamed into the target as cairo writes it; or a surface
// of its own for each page of SVG or PNG, handed on whole when the page ends. What is drawn
// on them is the same.
class PageSurfaces {
 public:
  virtual ~PageSurfaces() = default;
  // The context of the next page, in points from its top-left corner.
  virtual cairo_t* beginPage() = 0;
  virtual Status endPage() = 0;
  virtual Status finish() = 0;
  // Ok, or why drawing or writing failed.
  virtual Status result() = 0;
};

// PDF or PostScript, streamed into a target opened for the job.
std::unique_ptr<PageSurfaces> documentSurfaces(PageFormat format, PrinterTarget& target,
                                               PaperSize page);

// What takes page n (from 1) of a format with a file for each page, its bytes whole.
using PageWriter = std::function<Status(int64_t page, std::string_view bytes)>;
// What takes the picture of page n, on white paper.
using PageImageTaker = std::function<Status(int64_t page, cairo_surface_t* image)>;

std::unique_ptr<PageSurfaces> svgSurfaces(PaperSize page, PageWriter write);
// Pages as pictures of so many pixels to a point across and down (the same for a true
// picture; a preview in symbols has cells twice as high as wide).
struct PixelScale {
  double across = 1;
  double down = 1;
};
std::unique_ptr<PageSurfaces> imageSurfaces(PaperSize page, PixelScale scale, PageImageTaker take);
std::unique_ptr<PageSurfaces> pngSurfaces(PaperSize page, int dpi, PageWriter write);

}  // namespace vt
