// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/label_stock.h"
#include "core/status.h"

namespace vt {

class PageRenderer;

// The picture kinds a terminal may show: Unicode symbols (block characters) everywhere, and the
// image protocols of the terminals that have one.
enum class PreviewKind { Symbols, Sixel, Kitty, Iterm };

// What --preview asks for: the kind, or none to be told by the terminal; the page, from 1.
struct PreviewRequest {
  std::optional<PreviewKind> kind;
  int64_t page = 1;
};

// One page of a job drawn for the terminal in place of being printed. The job's pages go to
// renderer() as to a printer's; only the page asked for is drawn, the others only counted.
class PagePreview {
 public:
  virtual ~PagePreview() = default;
  virtual PageRenderer& renderer() = 0;
  // The paper a job without a stock is laid out on when no printer names one.
  virtual PaperSize defaultPaper() = 0;
  // What the job made, once its pages have gone to the renderer.
  virtual int64_t pages() const = 0;
  virtual int64_t labels() const = 0;
  // The page asked for, drawn to fit the terminal's window, as the bytes to write to it; the
  // page must have been among the job's.
  virtual std::string picture() = 0;
  // The kind of picture it is: the one asked for, or the one the terminal was found to show.
  virtual PreviewKind kind() const = 0;
};

inline const char* previewKindName(PreviewKind kind) {
  switch (kind) {
    case PreviewKind::Sixel:
      return "sixel";
    case PreviewKind::Kitty:
      return "kitty";
    case PreviewKind::Iterm:
      return "iterm";
    default:
      return "symbols";
  }
}

}  // namespace vt
