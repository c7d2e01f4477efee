// SPDX-License-Identifier: MIT
#include "platform/printers/pdf/terminal_preview.h"

#include <chafa.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "core/page_output.h"
#include "core/result_codes.h"
#include "platform/printers/pdf/default_paper.h"
#include "platform/printers/pdf/page_surfaces.h"
#include "platform/printers/pdf/pdf_renderer.h"

namespace vt {

namespace {

// The window a picture fits: its cells, and each cell's size in pixels.
struct Window {
  int columns = 80;
  int rows = 24;
  int cellWidth = 10;
  int cellHeight = 20;
};

Window windowOfStandardOutput() {
  Window window;
  struct winsize size {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return window;
  if (size.ws_col > 0) window.columns = size.ws_col;
  if (size.ws_row > 0) window.rows = size.ws_row;
  // Many terminals leave the pixels out; the cells are then taken to be twice as high as wide.
  if (size.ws_xpixel >= size.ws_col && size.ws_ypixel >= size.ws_row && size.ws_xpixel > 0 &&
      size.ws_ypixel > 0) {
    window.cellWidth = size.ws_xpixel / size.ws_col;
    window.cellHeight = size.ws_ypixel / size.ws_row;
  }
  return window;
}

// The cells a page's picture takes: as many as fit the window, a row kept for the line below
// it (which may wrap) and one for the shell's prompt, the page's proportions kept.
struct Canvas {
  int columns = 1;
  int rows = 1;
};

Canvas canvasFor(PaperSize page, const Window& window) {
  const double cellRatio = static_cast<double>(window.cellWidth) / window.cellHeight;
  const int rows = std::max(1, window.rows - 3);
  // Rows of the page's height at the width of the window, or the width of the rows there are.
  const double rowsAtFullWidth = window.columns * cellRatio * page.height / page.width;
  Canvas canvas;
  if (rowsAtFullWidth <= rows) {
    canvas.columns = window.columns;
    canvas.rows = std::max(1, static_cast<int>(std::lround(rowsAtFullWidth)));
  } else {
    canvas.rows = rows;
    canvas.columns =
        std::max(1, static_cast<int>(std::lround(rows / cellRatio * page.width / page.height)));
  }
  return canvas;
}

template <typename T, void (*Free)(T*)>
struct Freed {
  void operator()(T* pointer) const { Free(pointer); }
};
using TermInfo = std::unique_ptr<ChafaTermInfo, Freed<ChafaTermInfo, chafa_term_info_unref>>;

TermInfo detected(const std::vector<std::string>& environment) {
  std::vector<gchar*> entries;
  for (const std::string& entry : environment) entries.push_back(const_cast<gchar*>(entry.c_str()));
  entries.push_back(nullptr);
  return TermInfo(chafa_term_db_detect(chafa_term_db_get_default(), entries.data()));
}

// A terminal of each kind, as chafa's database knows it, for the sequences of a kind asked
// for that the terminal does not say it shows.
std::vector<std::string> terminalOfKind(PreviewKind kind) {
  switch (kind) {
    case PreviewKind::Sixel:
      return {"TERM=mlterm"};
    case PreviewKind::Kitty:
      return {"TERM=xterm-kitty", "KITTY_WINDOW_ID=1"};
    case PreviewKind::Iterm:
      return {"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"};
    default:
      return {"TERM=xterm-256color"};
  }
}

// The best picture the terminal shows: an image protocol before symbols.
PreviewKind kindShown(const ChafaTermInfo* info) {
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
    return PreviewKind::Kitty;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return PreviewKind::Iterm;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return PreviewKind::Sixel;
  return PreviewKind::Symbols;
}

ChafaPixelMode pixelMode(PreviewKind kind) {
  switch (kind) {
    case PreviewKind::Sixel:
      return CHAFA_PIXEL_MODE_SIXELS;
    case PreviewKind::Kitty:
      return CHAFA_PIXEL_MODE_KITTY;
    case PreviewKind::Iterm:
      return CHAFA_PIXEL_MODE_ITERM2;
    default:
      return CHAFA_PIXEL_MODE_SYMBOLS;
  }
}

constexpr double SymbolPixels = 8;

using Image = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The pages of a job, counted; only the one asked for is drawn, with the sheet's outline.
class PreviewDocument : public PageDocument {
 public:
  PreviewDocument(int64_t wanted, PaperSize page, const TextStyle& style, PixelScale scale,
                  int64_t& pages, int64_t& labels, Image& image)
      : wanted_(wanted), page_(page), pages_(pages), labels_(labels) {
    // Outlines at least a pixel wide either way, so that none falls between the pixels.
    outlineWidth_ = 1.0 / std::min(scale.across, scale.down);
    drawn_ = makePageDocument(imageSurfaces(page, scale,
                                            [&image](int64_t, cairo_surface_t* made) {
                                              image.reset(cairo_surface_reference(made));
                                              return Status();
                                            }),
                              page, style, outlineWidth_);
  }

  Status beginPage() override {
    if (!drawn_) return Result::GeneralFailure;
    ++pages_;
    if (!drawing()) return {};
    Status status = drawn_->beginPage();
    const double inset = outlineWidth_ / 2;
    PlacedLabel sheet;
    sheet.edge = {inset, inset, page_.width - 2 * inset, page_.height - 2 * inset};
    if (status.ok()) status = drawn_->drawOutline(sheet);
    return status;
  }
  Status drawLabel(const PlacedLabel& label, const LabelLines& lines,
                   MissingCharacters* missing) override {
    ++labels_;
    return drawing() ? drawn_->drawLabel(label, lines, missing) : Status();
  }
  Status drawCaption(const Box& area, const std::string& text) override {
    return drawing() ? drawn_->drawCaption(area, text) : Status();
  }
  Status drawOutline(const PlacedLabel& label) override {
    return drawing() ? drawn_->drawOutline(label) : Status();
  }
  Status endPage() override { return drawing() ? drawn_->endPage() : Status(); }
  Status finish() override { return drawn_->finish(); }

 private:
  bool drawing() const { return pages_ == wanted_; }

  int64_t wanted_;
  PaperSize page_;
  int64_t& pages_;
  int64_t& labels_;
  double outlineWidth_ = 0;
  std::unique_ptr<PageDocument> drawn_;
};

class TerminalPreview : public PagePreview, public TypesetRenderer {
 public:
  TerminalPreview(const PreviewRequest& request, const std::vector<std::string>& environment,
                  PaperChoice paper)
      : wanted_(request.page),
        paper_(std::move(paper)),
        window_(windowOfStandardOutput()),
        info_(detected(environment)) {
    kind_ = request.kind ? *request.kind : kindShown(info_.get());
    // A kind forced on a terminal that does not say it shows it: its sequences as a terminal
    // that does would have them.
    if (kindShown(info_.get()) != kind_ || kind_ == PreviewKind::Symbols)
      chafa_term_info_supplement(info_.get(), detected(terminalOfKind(kind_)).get());
  }

  PageRenderer& renderer() override { return *this; }
  PaperSize defaultPaper() override {
    return vt::defaultPaper(paper_.paperSize, paper_.paperLocale);
  }
  int64_t pages() const override { return pages_; }
  int64_t labels() const override { return labels_; }
  PreviewKind kind() const override { return kind_; }
  bool outlinesLabels() const override { return true; }

  std::unique_ptr<PageDocument> startDocument(PrinterTarget&, PaperSize page,
                                              const TextStyle& style) override {
    canvas_ = canvasFor(page, window_);
    // An image is shown as large as its cells; symbols are matched against 8 by 8 pixels of
    // each cell, which a line of a pixel must not fall between.
    const double across = kind_ == PreviewKind::Symbols ? SymbolPixels : window_.cellWidth;
    const double down = kind_ == PreviewKind::Symbols ? SymbolPixels : window_.cellHeight;
    const PixelScale scale{canvas_.columns * across / page.width,
                           canvas_.rows * down / page.height};
    return std::make_unique<PreviewDocument>(wanted_, page, style, scale, pages_, labels_, image_);
  }

  std::string picture() override {
    if (!image_) return {};
    cairo_surface_t* image = image_.get();
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    unsigned char* pixels = cairo_image_surface_get_data(image);
    // The image has no alpha of its own: every pixel is opaque paper or ink.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels[y * stride + x * 4 + 3] = 0xFF;

    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, canvas_.columns, canvas_.rows);
    chafa_canvas_config_set_cell_geometry(config, window_.cellWidth, window_.cellHeight);
    chafa_canvas_config_set_pixel_mode(config, pixelMode(kind_));
    ChafaSymbolMap* symbols = nullptr;
    if (kind_ == PreviewKind::Symbols) {
      // Ink in the terminal's own colours, so the picture reads alike on a dark or a light
      // background and in a copy of the text.
      chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
      chafa_canvas_config_set_fg_color(config, 0x000000);
      chafa_canvas_config_set_bg_color(config, 0xFFFFFF);
      symbols = chafa_symbol_map_new();
      chafa_symbol_map_add_by_tags(
          symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                CHAFA_SYMBOL_TAG_SPACE));
      chafa_canvas_config_set_symbol_map(config, symbols);
    }
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_BGRA8_PREMULTIPLIED, pixels, width, height,
                                 stride);
    GString* printed = chafa_canvas_print(canvas, info_.get());
    std::string text(printed->str, printed->len);
    g_string_free(printed, TRUE);
    chafa_canvas_unref(canvas);
    if (symbols) chafa_symbol_map_unref(symbols);
    chafa_canvas_config_unref(config);
    if (!text.ends_with('\n')) text += '\n';
    return text;
  }

 private:
  int64_t wanted_;
  PaperChoice paper_;
  Window window_;
  TermInfo info_;
  PreviewKind kind_ = PreviewKind::Symbols;
  Canvas canvas_;
  int64_t pages_ = 0;
  int64_t labels_ = 0;
  Image image_{nullptr, &cairo_surface_destroy};
};

}  // namespace

std::unique_ptr<PagePreview> makeTerminalPreview(const PreviewRequest& request,
                                                 const std::vector<std::string>& environment,
                                                 PaperChoice paper) {
  return std::make_unique<TerminalPreview>(request, environment, std::move(paper));
}

}  // namespace vt
