// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/printer_port.h"

namespace vt {

class PageRenderer;

// What --output writes, told by the file's extension: one PDF or PostScript document of all
// the pages, or an SVG or PNG file for each page; "-" is a PDF on standard output.
enum class PageFormat { Pdf, PostScript, Svg, Png };

// PNG's resolution when none is asked for, and the range one may be: below 36 a label's text is
// a smudge, above 1200 a Letter page is 130 MB of pixels.
constexpr int DefaultDpi = 300;
constexpr int SmallestDpi = 36;
constexpr int LargestDpi = 1200;

// The file (or files) a job's pages go to in place of the printer: the target the job checks,
// opens and closes, and what draws the pages into it.
class PageFileOutput {
 public:
  virtual ~PageFileOutput() = default;
  virtual PrinterTarget& target() = 0;
  // Nothing when the pages cannot be drawn at all; the target's check says why.
  virtual PageRenderer* renderer() = 0;
};

// A file target alone, whose pages the printers' own PDF renderer draws (none when the pages
// cannot be had, which the target's check says).
class PdfFileOutput : public PageFileOutput {
 public:
  explicit PdfFileOutput(std::unique_ptr<PrinterTarget> target) : target_(std::move(target)) {}
  PrinterTarget& target() override { return *target_; }
  PageRenderer* renderer() override { return nullptr; }

 private:
  std::unique_ptr<PrinterTarget> target_;
};

// What --output asks for: the name as given, its format, and PNG's resolution.
struct PageFileRequest {
  std::string path;
  PageFormat format = PageFormat::Pdf;
  int dpi = DefaultDpi;
};

// The name of page `page` (from 1) of a format with a file for each page: labels.png gives
// labels-1.png, labels-2.png; a name without an extension gets the number at its end.
inline std::string pageFileName(std::string_view path, long long page) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  const bool hasExtension =
      dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1);
  const std::size_t end = hasExtension ? dot : path.size();
  return std::string(path.substr(0, end)) + "-" + std::to_string(page) +
         std::string(path.substr(end));
}

}  // namespace vt
